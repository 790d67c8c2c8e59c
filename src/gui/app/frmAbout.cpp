/*
 * Builds the About dialog in its constructor: an icon beside the program name and version, two
 * rules, the legal notice and an OK button. The version comes from the application's constants and
 * the notice from LegalNotice(), so neither is edited here. The dialog is the parent of its
 * widgets and deletes them.
 */
#include "gui/app/frmAbout.h"

#include "core/app/ZEVAMain.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    setWindowTitle("About - ZEVA Scoring System");
    // Pending events are handled here, before the dialog has any children.
    QApplication::processEvents();
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    top->addWidget(Image1, 0, Qt::AlignTop);
    lblAppInfo = new QLabel(this);
    // Plain text keeps the line breaks of the text below, which markup would fold into spaces.
    lblAppInfo->setTextFormat(Qt::PlainText);
    lblAppInfo->setText(QStringLiteral("Corvellia\nChampionship Scoring System\nVer. %1.%2 (Build %3)")
                            .arg(AppMajor)
                            .arg(AppMinor)
                            .arg(AppBuild));
    top->addWidget(lblAppInfo, 1);
    layout->addLayout(top);
    // A sunken line above a raised one make the divider.
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(i == 0 ? QFrame::Sunken : QFrame::Raised);
        layout->addWidget(line);
    }
    lblCredits = new QLabel(LegalNotice(), this);
    lblCredits->setTextFormat(Qt::PlainText);
    // Lets a long notice break into lines instead of stretching the dialog to its full length.
    lblCredits->setWordWrap(true);
    layout->addWidget(lblCredits);
    ExitButton = new QPushButton("&OK", this);
    ExitButton->setDefault(true);
    layout->addWidget(ExitButton, 0, Qt::AlignRight);
    // Esc closes a dialog through reject(); Enter presses the default button.
    connect(ExitButton, &QPushButton::clicked, this, &QDialog::accept);
}
