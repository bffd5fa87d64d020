# The rules for the names a file dialog takes, without the dialog's window.
# Natively a library of its own whose test runs under the sanitizers; in the
# Windows build its source is part of the editor's library, and its test
# runs with the editor's others.
set(TRAZ_FILE_NAME_RULES_SOURCES ${CMAKE_CURRENT_LIST_DIR}/file_name_rules.cpp)
if(NOT TRAZ_WINDOWS)
  add_library(traz_file_name_rules STATIC ${TRAZ_FILE_NAME_RULES_SOURCES})
  target_include_directories(traz_file_name_rules PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  traz_add_gtest(NAME editor_file_name_rules_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/file_name_rules_test.cpp
    LIBS traz_file_name_rules)
endif()
