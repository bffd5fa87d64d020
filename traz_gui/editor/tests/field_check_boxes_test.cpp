// Field checks on real edit controls of a started application: each
// rejected value's box (answered by the guard), the focus back in the field,
// the page's event mask kept, and a refused date-time or time step replaced
// by the text its own field had when it was entered.
#include "field_check_boxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog_controls.h"
#include "editor_test_support.h"
#include "field_checks.h"
#include "front_fixture.h"
#include "ruvv_color.h"
#include "time_checks.h"

using namespace ruvf_test;
using editor_test::NativeOf;

namespace {

// The control ids Form gives its two fields; the tests move the focus from FIELD to OTHER so that
// FIELD is the field just left when its check runs.
enum : int32_t { FIELD = 301, OTHER = 302 };

// Builds two type-17 controls with separate rectangles on the Doc window and returns that window,
// so every test below gets a fresh pair on the same page.
RUV_WIN Form(Ctx &c)
{
    const RUV_WIN w = c.get(Obj::Doc);
    RUV_RECT r1{ 0, 10, 22, 300 }, r2{ 30, 10, 52, 300 };
    ruv_ctl_create(17, &r1, "", w, 0, nullptr, FIELD);
    ruv_ctl_create(17, &r2, "", w, 0, nullptr, OTHER);
    return w;
}

using Check = std::function<int16_t(RUV_WIN, int32_t)>;

// Checks FIELD as it is left for OTHER; the one box expected (nullptr:
// none) is answered.  The page's event mask is the same afterwards.
int16_t Leave(RUV_WIN w, const Check &check, const char *message)
{
    // The focus moves before the mask is read, so the comparison afterwards measures only what the
    // check itself did to the mask.
    SetControlFocus(w, OTHER);
    const uint32_t mask = ruv_win_get_event_mask(w);
    // With message nullptr the script stays empty, so the guard holds no answer for any box.
    std::vector<kt::Answer> script;
    if (message)
        script.push_back({ message, 0 });
    kt::ModalGuard guard(script);
    const int16_t result = check(w, FIELD);
    // The guard is stopped here, before the mask comparison and the return, rather than when it
    // leaves scope.
    guard.stop();
    EXPECT_EQ(ruv_win_get_event_mask(w), mask);
    return result;
}

// name only labels a failing row; check runs on FIELD after text is typed there.
struct NumberCase {
    const char *name;
    Check check;
    const char *text;
    const char *message; // nullptr: accepted
};

TEST(FieldCheckBoxes, RejectedNumbersShowTheirBoxAndKeepTheFocus)
{
    // Rows run in order on one form, each typing over the last. Example: "0" under int>0 must
    // bring up "Value 0 must be greater than 0"; "12" and "5" in [1,5] bring up no box.
    const NumberCase cases[] = {
        { "int>0", CheckIntegerPositive, "", "Empty value !" },
        { "int>0", CheckIntegerPositive, "1.5", "Input error:\nInput 1.5 is not a valid integer number" },
        { "int>0", CheckIntegerPositive, "0", "Input error:\nValue 0 must be greater than 0" },
        { "int>0", CheckIntegerPositive, "12", nullptr },
        { "float>=0", CheckFloatNonNegative, "-1", "Input error:\nValue -1 must be greater than or equal to 0" },
        { "float>=0", CheckFloatNonNegative, "abc", "Input error:\nInput abc is not a valid floating point number" },
        { "float>0", CheckFloatPositive, "0", "Input error:\nValue 0 must be greater than 0" },
        { "[0,1]", [](RUV_WIN w, int32_t id) { return CheckFloatInterval(w, id, 0.0, 1.0); }, "2",
          "Input error:\nValue 2 must be in interval [  0.00,  1.00]" },
        { "[1,5]", [](RUV_WIN w, int32_t id) { return CheckIntegerRange(w, id, 1, 5); }, "6",
          "Input error:\nValue must be between 1 and 5" },
        { "[1,5]", [](RUV_WIN w, int32_t id) { return CheckIntegerRange(w, id, 1, 5); }, "5", nullptr },
        { "float", CheckFloat, "1,5", "Input error:\nInput 1,5 is not a valid floating point number" },
        { "int", CheckInteger, "-7", nullptr },
    };
    in_app([&cases] {
        Recorder rec;
        Ctx c;
        const RUV_WIN w = Form(c);
        for (const NumberCase &k : cases) {
            SetControlTitle(w, FIELD, k.text);
            // Number checks return 1 for a rejection and 0 for an accepted value; a rejection
            // keeps the focus in FIELD, an acceptance leaves it in OTHER.
            EXPECT_EQ(Leave(w, k.check, k.message), k.message ? 1 : 0) << k.name << " " << k.text;
            EXPECT_EQ(ruv_scr_get_focus_vobj(), ruv_win_get_ctl(w, k.message ? FIELD : OTHER))
                << k.name << " " << k.text;
            // Number checks never reset the field: the rejected text is still there for the user
            // to correct.
            EXPECT_STREQ(GetControlTitle(w, FIELD), k.text); // the typed text stays
        }
        EXPECT_EQ(rec.errors(), 0u);
    });
}

TEST(FieldCheckBoxes, RefusedTimesGetTheirOwnFieldsPreviousText)
{
    in_app([] {
        Recorder rec;
        Ctx c;
        const RUV_WIN w = Form(c);
        struct Case {
            Check check;
            const char *previous, *typed, *message; // message nullptr: accepted
        };
        // 30 02 2000 and day 00 are refused, while 29 02 2000 is accepted because 2000 is a leap
        // year, even with a leading blank. An all-zero time step is refused and a five-minute step
        // is accepted.
        const Case cases[] = {
            { CheckDateTimeField, "01 01 2000 00 00 00", "30 02 2000 00 00 00",
              "Input error:\nJust entered date-time 30 02 2000 00 00 00 is invalid\nPrevious input reset" },
            { CheckDateTimeField, "01 01 2000 00 00 00", "00 01 2000 00 00 00",
              "Input error:\nJust entered date-time 00 01 2000 00 00 00 is invalid\nPrevious input reset" },
            { CheckDateTimeField, "01 01 2000 00 00 00", " 29 02 2000 12 00 00", nullptr },
            { CheckTimeStepField, "00 00 0000 00 10 00", "00 00 0000 00 00 00",
              "Input error:\nJust entered time step 00 00 0000 00 00 00 is invalid\nPrevious input reset" },
            { CheckTimeStepField, "00 00 0000 00 10 00", "00 00 0000 00 05 00", nullptr },
        };
        for (const Case &k : cases) {
            // Both fields entered in turn: the reset takes the left field's text.
            SetControlTitle(w, FIELD, k.previous);
            SavePreviousInput(w, FIELD);
            SetControlTitle(w, OTHER, "31 12 2010 00 00 00");
            SavePreviousInput(w, OTHER);
            SetControlTitle(w, FIELD, k.typed);
            EXPECT_EQ(Leave(w, k.check, k.message), k.message ? 0 : 1) << k.typed;
            // A refusal puts back FIELD's saved text, and an acceptance keeps the typed text.
            EXPECT_STREQ(GetControlTitle(w, FIELD), k.message ? k.previous : k.typed);
            EXPECT_EQ(ruv_scr_get_focus_vobj(), ruv_win_get_ctl(w, k.message ? FIELD : OTHER)) << k.typed;
        }
        EXPECT_EQ(rec.errors(), 0u);
    });
}

TEST(FieldCheckBoxes, ATimeRuleRejectionResetsAndRefocuses)
{
    in_app([] {
        Recorder rec;
        Ctx c;
        const RUV_WIN w = Form(c);
        // Times here are written as 14 digits, year month day hour minute second: the start is
        // midnight and the stop is 01:00:00 on the same day.
        SimulationTimes t;
        t.start = "20000101000000";
        t.stop = "20000101010000";
        t.step = "00000000000100";
        t.hydrodynamicsStep = "00000000003000";
        SetControlTitle(w, FIELD, "01 01 2000 01 00 00");
        SavePreviousInput(w, FIELD);
        // 01:01:40 lies 3700 s after the start, and 3700 / 60 = 61.7 min is the period the box
        // must show.
        SetControlTitle(w, FIELD, "01 01 2000 01 01 40");
        SetControlFocus(w, OTHER);
        {
            kt::ModalGuard guard({ { "Simulation period      : 3700 sec.    [    61.7 min.]", 0 } });
            EXPECT_EQ(RejectTimeEntry(w, FIELD, StopTimeMessage(t, GetControlTitle(w, FIELD))), 1);
        }
        EXPECT_STREQ(GetControlTitle(w, FIELD), "01 01 2000 01 00 00");
        EXPECT_EQ(ruv_scr_get_focus_vobj(), ruv_win_get_ctl(w, FIELD));
        // A passing entry changes nothing.
        SetControlTitle(w, FIELD, "01 01 2000 00 30 00");
        SetControlFocus(w, OTHER);
        {
            kt::ModalGuard guard;
            EXPECT_EQ(RejectTimeEntry(w, FIELD, StopTimeMessage(t, GetControlTitle(w, FIELD))), 0);
        }
        EXPECT_STREQ(GetControlTitle(w, FIELD), "01 01 2000 00 30 00");
        EXPECT_EQ(ruv_scr_get_focus_vobj(), ruv_win_get_ctl(w, OTHER));
        // A field never entered is emptied, never given another's text.
        ForgetPreviousInputs(w);
        SetControlTitle(w, OTHER, "02 01 2000 00 00 00");
        SavePreviousInput(w, OTHER);
        SetControlTitle(w, FIELD, "30 02 2000 00 00 00");
        {
            kt::ModalGuard guard({ { "Just entered date-time 30 02 2000 00 00 00 is invalid", 0 } });
            EXPECT_EQ(CheckDateTimeField(w, FIELD), 0);
        }
        EXPECT_STREQ(GetControlTitle(w, FIELD), "");
        EXPECT_EQ(rec.errors(), 0u);
    });
}

TEST(FieldCheckBoxes, TitleLinesKeepFortyCharactersAndNumbersAreWrittenPlainly)
{
    in_app([] {
        Ctx c;
        const RUV_WIN w = Form(c);
        const std::string forty(40, 'x');
        SetControlTitle(w, FIELD, (forty + "y").c_str());
        // The 41-character text is cut to 40; the second call, on a text already 40 long, must
        // leave it unchanged.
        LimitTextLength(w, FIELD, 40);
        EXPECT_EQ(std::string(GetControlTitle(w, FIELD)), forty);
        LimitTextLength(w, FIELD, 40);
        EXPECT_EQ(std::string(GetControlTitle(w, FIELD)), forty);
        // The float 0.25 must read "0.25", with no trailing zeros or exponent.
        SetControlFloatText(w, FIELD, 0.25f);
        EXPECT_STREQ(GetControlTitle(w, FIELD), "0.25");
        SetControlIntText(w, FIELD, -999);
        EXPECT_STREQ(GetControlTitle(w, FIELD), "-999");
    });
}

// A control event of the user: a field's text changed (or its focus
// came, left: gained 1 or 0), or a click on a control of the type.
RUV_EVENT UserEvent(int32_t id, int32_t type, int change = 0, int gained = 0)
{
    // Zero-initialised, so every member not set below is 0. change and gained go into the edit
    // data even for click events of other types.
    RUV_EVENT e{};
    e.type = E_CONTROL;
    e.v.control.id = id;
    e.v.control.type = type;
    e.v.control.data.edit.change = static_cast<int16_t>(change);
    e.v.control.data.edit.gained = static_cast<int16_t>(gained);
    return e;
}

TEST(FieldCheckBoxes, AFieldIsStoredOnlyWhenTheUserEditedIt)
{
    in_app([] {
        Ctx c;
        const RUV_WIN w = Form(c);
        float value = 1.0f;
        int32_t count = 3;
        // 14 digits plus the terminating NUL.
        char time[15] = "20260601000000";
        // Filled, looked at, entered and left: nothing is the user's.
        SetControlTitle(w, FIELD, "2.5");
        SetControlTitle(w, OTHER, "01 06 2026 12 00 00");
        // A fill, a focus that came and went, and a type-19 event (the list type used later) must
        // not count as user edits. The stores then report success but leave the held values alone.
        for (const RUV_EVENT &e : {UserEvent(FIELD, 17, 1, 1), UserEvent(FIELD, 17, 1, 0), UserEvent(FIELD, 19)})
            NoteUserEdit(w, &e);
        EXPECT_TRUE(StoreNumberField(w, FIELD, FloatMessage, value));
        EXPECT_TRUE(StoreNumberField(w, FIELD, IntegerPositiveMessage, count));
        EXPECT_TRUE(StoreTimeField(w, OTHER, false, nullptr, time, sizeof time));
        EXPECT_FLOAT_EQ(value, 1.0f);
        EXPECT_EQ(count, 3);
        EXPECT_STREQ(time, "20260601000000");
        EXPECT_EQ(EditedMarkCount(), 0);
        // Typed: stored, even a text that shows the value held.
        const RUV_EVENT typed = UserEvent(FIELD, 17), typedTime = UserEvent(OTHER, 17);
        NoteUserEdit(w, &typed);
        NoteUserEdit(w, &typedTime);
        EXPECT_TRUE(FieldEdited(w, FIELD));
        EXPECT_TRUE(StoreNumberField(w, FIELD, FloatMessage, value));
        EXPECT_FLOAT_EQ(value, 2.5f);
        EXPECT_TRUE(StoreTimeField(w, OTHER, false, nullptr, time, sizeof time));
        // The field's "01 06 2026 12 00 00" (day month year hour minute second) is stored in digit
        // form as 20260601120000.
        EXPECT_STREQ(time, "20260601120000");
        // A refused text typed is not stored, and is noted.
        ReplaceTypedText(w, FIELD, "abc");
        EXPECT_FALSE(StoreNumberField(w, FIELD, FloatMessage, value));
        EXPECT_FLOAT_EQ(value, 2.5f);
        EXPECT_EQ(TakeRefusedField().id, FIELD);
        // A window's marks go with its fields.
        ForgetPreviousInputs(w);
        EXPECT_FALSE(AnyFieldEdited(w, {FIELD, OTHER}));
        // "9" is set by the program with no mark left, so the store succeeds but value stays at
        // 2.5.
        SetControlTitle(w, FIELD, "9");
        EXPECT_TRUE(StoreNumberField(w, FIELD, FloatMessage, value));
        EXPECT_FLOAT_EQ(value, 2.5f);
        // A radio button or check box clicked is the user's choice.
        for (const int32_t type : {13, 14}) {
            const RUV_EVENT click = UserEvent(OTHER, type);
            NoteUserEdit(w, &click);
            EXPECT_TRUE(FieldEdited(w, OTHER)) << type;
            ClearAllEditedMarks();
            EXPECT_EQ(EditedMarkCount(), 0);
        }
    });
}

// Filling a control drops its own mark and no other; a text the program
// changes while the user types (cut to its length, a refusal taken back)
// stays the user's edit, and so does a box set as the user's click sets it.
TEST(FieldCheckBoxes, AFillClearsTheMarkOfTheControlItFills)
{
    in_app([] {
        Ctx c;
        const RUV_WIN w = Form(c);
        // These small ids stay clear of FIELD and OTHER (301 and 302).
        constexpr int32_t BOX = 3, LIST = 4, RADIO_A = 5, RADIO_B = 6;
        RUV_RECT r3{60, 10, 82, 300}, r4{90, 10, 190, 300}, r5{200, 10, 222, 300}, r6{230, 10, 252, 300};
        ruv_ctl_create(14, &r3, "box", w, 0, nullptr, BOX);
        ruv_ctl_create(19, &r4, "", w, 0, nullptr, LIST);
        ruv_ctl_create(13, &r5, "a", w, 0, nullptr, RADIO_A);
        ruv_ctl_create(13, &r6, "b", w, 0, nullptr, RADIO_B);
        const RUV_EVENT typed = UserEvent(FIELD, 17), typedOther = UserEvent(OTHER, 17);
        NoteUserEdit(w, &typed);
        NoteUserEdit(w, &typedOther);
        SetControlTitle(w, FIELD, "2.5");
        EXPECT_FALSE(FieldEdited(w, FIELD));
        EXPECT_TRUE(FieldEdited(w, OTHER));
        float value = 1.0f;
        EXPECT_TRUE(StoreNumberField(w, FIELD, FloatMessage, value));
        EXPECT_FLOAT_EQ(value, 1.0f);

        NoteUserEdit(w, &typed);
        // Text the program replaces or limits while the user types stays the user's edit.
        ReplaceTypedText(w, FIELD, "7");
        LimitFieldText(w, FIELD, 0, false);
        EXPECT_TRUE(FieldEdited(w, FIELD));

        const RUV_EVENT click = UserEvent(BOX, 14);
        NoteUserEdit(w, &click);
        // Setting the box the way the click set it keeps the mark; FillCheckBox clears the mark
        // and unchecks the box.
        SetControlChecked(w, BOX, 1);
        EXPECT_TRUE(FieldEdited(w, BOX));
        FillCheckBox(w, BOX, 0);
        EXPECT_FALSE(FieldEdited(w, BOX));
        EXPECT_FALSE(IsControlChecked(w, BOX));

        const RUV_EVENT chosen = UserEvent(RADIO_B, 13);
        NoteUserEdit(w, &chosen);
        // CheckRadioInRange keeps B's mark; FillRadioInRange clears the marks of the whole range
        // A..B and checks A.
        CheckRadioInRange(w, RADIO_B, RADIO_A, RADIO_B);
        EXPECT_TRUE(FieldEdited(w, RADIO_B));
        FillRadioInRange(w, RADIO_A, RADIO_A, RADIO_B);
        EXPECT_FALSE(AnyFieldEdited(w, {RADIO_A, RADIO_B}));
        EXPECT_TRUE(IsControlChecked(w, RADIO_A));

        AddListItem(w, LIST, -1, "a");
        MarkFieldEdited(w, LIST);
        ClearList(w, LIST);
        EXPECT_FALSE(FieldEdited(w, LIST));
        EXPECT_TRUE(AnyFieldEdited(w, {FIELD, OTHER}));
        // The marks are counted across windows (EditedMarkCount takes no window), so they are
        // cleared before the test ends.
        ClearAllEditedMarks();
    });
}

TEST(FieldCheckBoxes, SettlingFieldsFollowTheVelocity)
{
    in_app([] {
        Ctx c;
        const RUV_WIN w = c.get(Obj::Doc);
        // Fields 2, 3 and 8 are placed id * 24 apart so they do not overlap; field 2 holds the
        // velocity, and 3 and 8 follow it.
        for (int32_t id : { 2, 3, 8 }) {
            RUV_RECT r{ static_cast<int16_t>(id * 24), 10, static_cast<int16_t>(id * 24 + 22), 200 };
            ruv_ctl_create(17, &r, "", w, 0, nullptr, id);
        }
        const auto enabled = [w](int32_t id) { return IsWindowEnabled(NativeOf(ruv_win_get_ctl(w, id))) != 0; };
        // "0" and "0.000001" keep 3 and 8 disabled, while "-0.5" and "2e-6" enable them. The final
        // "0" checks that enabled fields are disabled again.
        for (const auto &k : { std::make_pair("0", false), std::make_pair("0.000001", false),
                               std::make_pair("-0.5", true), std::make_pair("2e-6", true),
                               std::make_pair("0", false) }) {
            SetControlTitle(w, 2, k.first);
            ApplySettlingEnableRule(w);
            EXPECT_EQ(enabled(3), k.second) << k.first;
            EXPECT_EQ(enabled(8), k.second) << k.first;
        }
    });
}

TEST(FieldCheckBoxes, PaddingRightAlignsInTheControl)
{
    in_app([] {
        Ctx c;
        const RUV_WIN w = Form(c);
        RUV_RECT client = { 0, 0, 0, 0 };
        ruv_vobj_get_client_rect(ruv_win_get_ctl(w, FIELD), &client);
        const int width = client.right - client.left;
        // The control must be wide enough for padding to be possible at all.
        ASSERT_GT(width, 100);
        const std::string padded = PadTextToControl(w, FIELD, "12.5");
        ASSERT_GT(padded.size(), 4u);
        // Only blanks come before the text, and the text ends the string.
        EXPECT_EQ(padded.substr(padded.size() - 4), "12.5");
        EXPECT_EQ(padded.find_first_not_of(' '), padded.size() - 4);
        const int blank = ruv_dwin_get_text_width(w, " ", -1);
        const int shown = ruv_dwin_get_text_width(w, padded.c_str(), -1);
        EXPECT_LE(shown, width);
        // The padded width lies within two blanks of the client width without going over it. A
        // 200-'W' text already too wide is returned unchanged.
        EXPECT_GT(shown, width - 2 * blank - 1);
        const std::string wide(200, 'W');
        EXPECT_EQ(PadTextToControl(w, FIELD, wide.c_str()), wide);
    });
}

TEST(FieldCheckBoxes, StandardColoursReplaceARedHighlight)
{
    in_app([] {
        Ctx c;
        const RUV_WIN w = Form(c);
        // FIELD is first made red so that the reset below has a red foreground to replace.
        HighlightControlRed(w, 1, FIELD);
        ASSERT_EQ(GetControlForeColor(w, FIELD), GLUE_RED);
        SetControlStandardColors(w, FIELD);
        const RUV_WIN field = ruv_win_get_ctl(w, FIELD);
        // Colour components 2 and 4 must be the standard black and white after the reset.
        EXPECT_EQ(ruv_ctl_get_color_component(field, 2), RUV_COLOR_BLACK);
        EXPECT_EQ(ruv_ctl_get_color_component(field, 4), RUV_COLOR_WHITE);
        // A field no longer red is checked again when it is left.
        EXPECT_NE(GetControlForeColor(w, FIELD), GLUE_RED);
        // A missing control is no fault.
        SetControlStandardColors(w, 999);
    });
}

// A window closed while a check holds its events (a box's message loop
// runs the File Open that closes the table generator) still hears its
// destruction, so whoever keeps its handle lets go of it; the hold then
// ends without touching the window gone.
int g_destroyEvents = 0;

// Counts E_DESTROY events and returns 0 for every event.
int32_t CountDestroy(RUV_WIN, RUV_EVENT *event)
{
    if (event->type == E_DESTROY)
        ++g_destroyEvents;
    return 0;
}

TEST(FieldCheckBoxes, AWindowClosedWhileItsEventsAreHeldHearsItsDestruction)
{
    in_app([] {
        Recorder rec;
        g_destroyEvents = 0;
        RUV_RECT r{ 0, 0, 200, 300 };
        // The task window is the new window's parent; CountDestroy receives its events under the
        // all-events mask.
        const RUV_WIN task = reinterpret_cast<RUV_WIN>(ruv_vobj_get_attr(NULL_WIN, RUV_ATTR_TASK_WINDOW));
        const RUV_WIN w = ruv_win_create(1, &r, "Generate", 0, task, 0x803, RUV_EVENT_MASK_ALL, CountDestroy, nullptr);
        ASSERT_NE(w, NULL_WIN);
        {
            // The window is destroyed while its events are held. The count, read after the hold
            // ends, must show exactly one destruction event.
            EventsFrozen held(w);
            ruv_vobj_destroy(w);
        }
        EXPECT_EQ(g_destroyEvents, 1);
        EXPECT_EQ(rec.errors(), 0u);
    });
}

} // namespace
