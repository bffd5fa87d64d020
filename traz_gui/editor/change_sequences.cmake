# The property test of the changes that move or drop values: random
# sequences over the example and the files of other writers, through the
# editor's own entry points of those changes (period_change.cpp,
# substance_changes.cpp, through scenario_change.cpp).  Natively
# it runs under the sanitizers on the window-free cores and the model's
# recording fakes of the editor's services, whose question box records the
# question and answers as the sequence draws; in the Windows build it joins
# the editor's tests (included again once they exist) on the same fakes.
if(NOT TRAZ_WINDOWS)
  traz_add_gtest(NAME editor_change_sequences_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/change_sequences_test.cpp ${CMAKE_CURRENT_LIST_DIR}/substance_set.cpp
            ${CMAKE_CURRENT_LIST_DIR}/period_change.cpp ${CMAKE_CURRENT_LIST_DIR}/scenario_change.cpp
            ${CMAKE_CURRENT_LIST_DIR}/substance_changes.cpp
    LIBS traz_field_checks traz_time_tables_core traz_model_fakes traz_model)
endif()
if(TARGET editor_change_sequences_test)
  if(TRAZ_WINDOWS)
    target_sources(editor_change_sequences_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/period_change.cpp)
    target_link_libraries(editor_change_sequences_test PRIVATE traz_model_fakes traz_model)
    # The sequences are the same code natively, twice a source under the
    # sanitizers; under Wine, where every change writes and reads its files
    # at a third of the speed, once a source.
    set_property(TEST editor_change_sequences_test APPEND PROPERTY ENVIRONMENT TRAZ_CHANGE_SEQUENCES=1)
  endif()
  target_include_directories(editor_change_sequences_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}
    ${CMAKE_SOURCE_DIR}/traz_gui/model/tests)
endif()
