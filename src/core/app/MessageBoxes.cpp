/*
 * Records every message box and decides who answers it. MsgBox adds the request to a shared
 * history first, then takes a queued answer, the default button or the result of the installed
 * handler. The reading functions look only at the newest request in that history.
 */
#include "core/app/MessageBoxes.h"

#include <QList>

namespace MessageBoxes {
namespace {
struct State {
    Handler handler;
    bool testMode = false;
    QList<int> answers;
    QList<Request> history;
};
State& state() {
    static State s;
    return s;
}
} // namespace

QString defaultTitle() {
    return QStringLiteral("ZEVA");
}

int defaultAnswer(int style) {
    // The low three bits hold the button set, the higher ones icon and default. YesNo | Question |
    // DefaultButton2 is 292: 292 & 7 gives 4 (YesNo), def is 1, and the answer is No.
    const int buttons = style & 7;
    const int def = (style & DefaultButton3) ? 2 : (style & DefaultButton2) ? 1 : 0;
    switch (buttons) {
    case OKCancel:
        return def == 0 ? OK : Cancel;
    case YesNoCancel:
        return def == 0 ? Yes : def == 1 ? No : Cancel;
    case YesNo:
        return def == 0 ? Yes : No;
    default:
        return OK;
    }
}

int MsgBox(const QString& text, int style, const QString& title) {
    State& s = state();
    Request r{text, title.isEmpty() ? defaultTitle() : title, style};
    s.history.append(r);
    if (s.testMode || !s.handler) {
        // Queued answers are used in order, one per box, without a check against its buttons.
        if (!s.answers.isEmpty()) return s.answers.takeFirst();
        return defaultAnswer(style);
    }
    return s.handler(r);
}

void setHandler(Handler handler) {
    state().handler = std::move(handler);
}
void setTestMode(bool on) {
    state().testMode = on;
}
void answerNext(int answer) {
    state().answers.append(answer);
}
int pendingAnswers() {
    return int(state().answers.size());
}
QString lastText() {
    return state().history.isEmpty() ? QString() : state().history.last().text;
}
QString lastTitle() {
    return state().history.isEmpty() ? QString() : state().history.last().title;
}
int lastStyle() {
    return state().history.isEmpty() ? -1 : state().history.last().style;
}
int count() {
    return int(state().history.size());
}
const QList<Request>& history() {
    return state().history;
}
// Handler and test mode stay as they are.
void clear() {
    state().history.clear();
    state().answers.clear();
}

} // namespace MessageBoxes
