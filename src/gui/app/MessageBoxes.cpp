/*
 * Turns a message request into an answer, either from a real Qt box or from a queue that tests
 * fill. MsgBox records each request in one shared State, then passes it to the installed handler;
 * in test mode or without a handler it answers from the queue or the default button. The button
 * table in buttonsOf serves both the real box and the default answer, so the two agree on button
 * order.
 */
#include "gui/app/MessageBoxes.h"

#include "gui/app/TitleWidth.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace MessageBoxes {
namespace {
// answers is a first-in, first-out queue, used only when no box is shown; history keeps growing
// until clear().
struct State {
    Handler handler;
    bool testMode = false;
    QList<Answer> answers;
    QList<Request> history;
};
State& state() {
    static State s;
    return s;
}

// The box's buttons in their order, with the answer each gives.
QList<QPair<QMessageBox::StandardButton, Answer>> buttonsOf(Buttons buttons) {
    // The order matters: defaultAnswer picks by position in this list.
    switch (buttons) {
    case Buttons::OkCancel:
        return {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, Answer::Yes},
                {QMessageBox::No, Answer::No},
                {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::YesNo:
        return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
    case Buttons::Ok:
        break;
    }
    return {{QMessageBox::Ok, Answer::Ok}};
}

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

Answer showBox(const Request& r) {
    QMessageBox box(QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // names in messages are never markup
    box.setText(r.text);
    box.setWindowTitle(r.title);
    box.setIcon(qtIcon(r.style.icon));
    const auto buttons = buttonsOf(r.style.buttons);
    const Answer def = defaultAnswer(r.style);
    for (const auto& [standard, answer] : buttons) {
        box.addButton(standard);
        if (answer == def) box.setDefaultButton(standard);
    }
    const Answer onEscape = escapeAnswer(r.style);
    // Only Cancel, or the OK of a box with no other button, is named as the escape button here; a
    // Yes/No box is left to Qt's own choice.
    for (const auto& [standard, answer] : buttons)
        if (answer == onEscape && (answer == Answer::Cancel || r.style.buttons == Buttons::Ok))
            box.setEscapeButton(box.button(standard));
    FitMessageBoxToTitle(&box);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& [standard, answer] : buttons)
        if (standard == clicked) return answer;
    // Reached when the clicked button matches none of the listed ones.
    return onEscape;
}
} // namespace

QString defaultTitle() {
    return QStringLiteral("ZEVA");
}

Answer defaultAnswer(Style style) {
    const auto buttons = buttonsOf(style.buttons);
    const qsizetype index = style.defaultButton == Default::Third    ? 2
                            : style.defaultButton == Default::Second ? 1
                                                                     : 0;
    // Clamped to the last button: Default::Third on a Yes/No box gives index 2, cut to 1, so the
    // answer is No.
    return buttons[std::min(index, buttons.size() - 1)].second;
}

// Depends on the button set alone, not on the default button: Yes/No gives No even where Yes
// answers Enter.
Answer escapeAnswer(Style style) {
    switch (style.buttons) {
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::Ok:
        break;
    }
    return Answer::Ok;
}

Answer MsgBox(const QString& text, Style style, const QString& title) {
    State& s = state();
    Request r{text, title.isEmpty() ? defaultTitle() : title, style};
    // Recorded before anything is answered, so the history holds the request while its box is
    // still open. The handler gets the local copy, which stays valid if another box makes the list
    // grow meanwhile.
    s.history.append(r);
    if (s.testMode || !s.handler) {
        if (!s.answers.isEmpty()) return s.answers.takeFirst();
        return defaultAnswer(style);
    }
    return s.handler(r);
}

// With nothing unsaved no request is recorded and no queued answer is used up. An asked question
// that nobody answers gives Yes, the first button.
Answer askSaveChanges(bool unsaved) {
    if (!unsaved) return Answer::No;
    return MsgBox("Changes have not been saved. Do you want to save now?",
                  Buttons::YesNoCancel | Icon::Warning, "Save Changes");
}

void installWidgetHandler() {
    setHandler(showBox);
}
// An empty handler puts MsgBox back to recording only.
void setHandler(Handler handler) {
    state().handler = std::move(handler);
}
void setTestMode(bool on) {
    state().testMode = on;
}
void answerNext(Answer answer) {
    state().answers.append(answer);
}
QString lastText() {
    return state().history.isEmpty() ? QString() : state().history.last().text;
}
QString lastTitle() {
    return state().history.isEmpty() ? QString() : state().history.last().title;
}
Style lastStyle() {
    return state().history.isEmpty() ? Style{} : state().history.last().style;
}
int count() {
    return int(state().history.size());
}
// A reference to the live list: later boxes extend it and clear() empties it.
const QList<Request>& history() {
    return state().history;
}
// Drops unused answers too, so they cannot answer a later box; the handler and test mode stay as
// set.
void clear() {
    state().history.clear();
    state().answers.clear();
}

// The text is allocated by qstrdup and the receiver must free it with delete[]. The default button
// counts from 1, so YesNo with Question prints "Style(buttons 2, icon 2, default 1)".
char* toString(const Style& style) {
    return qstrdup(QStringLiteral("Style(buttons %1, icon %2, default %3)")
                       .arg(int(style.buttons))
                       .arg(int(style.icon))
                       .arg(int(style.defaultButton) + 1)
                       .toUtf8()
                       .constData());
}

char* toString(Answer answer) {
    // Indexed by the enumeration's value, so the names must keep the order of Answer.
    static const char* const names[] = {"Ok", "Cancel", "Yes", "No"};
    return qstrdup(names[int(answer)]);
}

} // namespace MessageBoxes
