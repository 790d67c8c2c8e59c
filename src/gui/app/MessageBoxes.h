// Every message box of the program goes through MsgBox, so tests can read what it said and answer it.
#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace MessageBoxes {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Critical, Question, Warning, Information };
enum class Answer { Ok, Cancel, Yes, No };
// Which of the box's buttons answers Enter.
enum class Default { First, Second, Third };

// Buttons, icon and default button of one box; combine them with |
// (`Buttons::YesNo | Icon::Question | Default::Second`).
struct Style {
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Default defaultButton = Default::First;

    constexpr Style() = default;
    constexpr Style(Buttons b) : buttons(b) {}
    constexpr Style(Icon i) : icon(i) {}
    constexpr Style(Default d) : defaultButton(d) {}
    bool operator==(const Style&) const = default;
};

// The right side's fields that are not their defaults replace the left side's.
constexpr Style operator|(Style a, Style b) {
    if (b.buttons != Buttons::Ok) a.buttons = b.buttons;
    if (b.icon != Icon::None) a.icon = b.icon;
    if (b.defaultButton != Default::First) a.defaultButton = b.defaultButton;
    return a;
}
// Overloads with an enumeration first: operators on two enumerations consider no others.
constexpr Style operator|(Buttons a, Style b) {
    return Style(a) | b;
}
constexpr Style operator|(Icon a, Style b) {
    return Style(a) | b;
}

struct Request {
    QString text;
    QString title;
    Style style;
};

// The application's default message title.
QString defaultTitle();

// Shows the box (or, in tests, records it and returns the queued answer) and returns the answer.
Answer MsgBox(const QString& text, Style style = {}, const QString& title = QString());

// The answer a box gives when nobody answers it: its default button.
Answer defaultAnswer(Style style);

// The answer of a box closed with Escape or the window's close button.
Answer escapeAnswer(Style style);

// The question an entry window asks before a move or a close while it holds unsaved changes:
// Yes, No or Cancel; No without asking when nothing is unsaved.
Answer askSaveChanges(bool unsaved);

using Handler = std::function<Answer(const Request&)>;
// Makes MsgBox show real Qt message boxes (start-up); without it every box is only recorded.
void installWidgetHandler();
void setHandler(Handler handler);

// ---- test seam ----
// Test mode records every box and never shows one; answers come from answerNext() or the default.
void setTestMode(bool on);
void answerNext(Answer answer);
QString lastText();
QString lastTitle();
Style lastStyle();
int count();
const QList<Request>& history();
void clear();

// QTest prints a style that did not compare.
char* toString(const Style& style);
char* toString(Answer answer);

} // namespace MessageBoxes

using MessageBoxes::MsgBox;
