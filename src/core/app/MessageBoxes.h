// Every message box of the program goes through MsgBox, so tests can read what it said and answer it.
#pragma once

#include <QString>
#include <functional>

namespace MessageBoxes {

// Buttons, icons and answers are numeric codes that combine with |; the windows are written against them.
enum Style {
    OKOnly = 0,
    OKCancel = 1,
    YesNoCancel = 3,
    YesNo = 4,
    Critical = 16, // the stop icon
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};
enum Answer { OK = 1, Cancel = 2, Yes = 6, No = 7 };

struct Request {
    QString text;
    QString title;
    int style = OKOnly;
};

// The application's default message title.
QString defaultTitle();

// Shows the box (or, in tests, records it and returns the queued answer) and returns the answer.
int MsgBox(const QString& text, int style = OKOnly, const QString& title = QString());

// The answer a box gives when nobody answers it: its default button.
int defaultAnswer(int style);

using Handler = std::function<int(const Request&)>;
// The window layer installs the real box; without one every box gives its default answer.
void setHandler(Handler handler);

// ---- test seam ----
// Test mode records every box and never shows one; answers come from answerNext() or the default.
void setTestMode(bool on);
void answerNext(int answer);
int pendingAnswers();
QString lastText();
QString lastTitle();
int lastStyle();
int count();
const QList<Request>& history();
void clear();

} // namespace MessageBoxes

using MessageBoxes::MsgBox;
