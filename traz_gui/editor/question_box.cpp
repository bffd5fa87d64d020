// The question of a change that drops or moves values (AskWholeQuestion of
// editor_services.h): native dialog 182, its whole text in a read-only
// field that scrolls, so that every line a Yes acts on can be read before
// the answer, however many there are.
#include <windows.h>

#include <string>

#include "editor_services.h"
#include "ruv.h"
#include "ruvv_attr.h"

namespace {

constexpr int32_t kQuestionResource = 182;
constexpr int kText = 5, kYes = 1, kNo = 2;

struct Question {
    std::string text;   // with the field's line ends
    bool yes = false;
};

int32_t QuestionHandler(RUV_WIN window, RUV_EVENT *event)
{
    auto *question = static_cast<Question *>(ruv_vobj_get_data(window));
    switch (event->type) {
    case E_CREATE:
        if (HWND dialog = reinterpret_cast<HWND>(ruv_vobj_get_attr(window, RUV_ATTR_NATIVE_WINDOW)))
            SetDlgItemTextA(dialog, kText, question ? question->text.c_str() : "");
        break;
    case E_CONTROL:
        if (event->v.control.id == kYes || event->v.control.id == kNo) {
            if (question)
                question->yes = event->v.control.id == kYes;
            ruv_vobj_destroy(window);
        }
        break;
    case E_CLOSE:
        ruv_vobj_destroy(window);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

bool AskWholeQuestion(const char *question)
{
    Question asked;
    for (const char *c = question ? question : ""; *c; ++c) {
        if (*c == '\n')
            asked.text += '\r';
        asked.text += *c;
    }
    if (!ruv_dlg_create_res(10, kQuestionResource, 0xFFFFFFFFu, QuestionHandler, &asked)) {
        // Without the dialog the toolkit's question, which shows what fits.
        return ruv_dm_post_ask("Yes", "No", nullptr, "%s", question ? question : "") == 0;
    }
    return asked.yes;
}
