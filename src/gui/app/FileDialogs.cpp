/*
 * Asks for a file to open or to save under, giving an empty string when cancelled. Both functions
 * first use up a name left by setNextFileName and then show no dialog; otherwise they pass the
 * caller's "name|pattern" filter through qtFilter.
 */
#include "gui/app/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>
#include <optional>

namespace FileDialogs {
namespace {
std::optional<QString>& nextName() {
    static std::optional<QString> n;
    return n;
}
std::optional<QString> takeNext() {
    auto n = nextName();
    // Emptied on reading, so a prepared name answers one call.
    nextName().reset();
    return n;
}
} // namespace

QString qtFilter(const QString& pipeFilter) {
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList out;
    // Takes name and pattern in pairs; a last part without a partner is dropped.
    // "Images|*.png;*.jpg|All|*.*" becomes "Images (*.png *.jpg);;All (*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        QString pattern = parts[i + 1] == QLatin1String("*.*") ? QStringLiteral("*") : parts[i + 1];
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A name that already has an opening parenthesis is used as it stands, and its pattern
        // part is ignored.
        out << (name.contains(QLatin1Char('(')) ? name : QStringLiteral("%1 (%2)").arg(name, pattern));
    }
    return out.join(QLatin1String(";;"));
}

QString getOpenFileName(QWidget* parent, const QString& pipeFilter) {
    if (auto n = takeNext()) return *n;
    QFileDialog dlg(parent, QStringLiteral("Open"), QString(), qtFilter(pipeFilter));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setOption(QFileDialog::ReadOnly, false);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return dlg.selectedFiles().first();
}

QString getSaveFileName(QWidget* parent, const QString& pipeFilter, const QString& defaultSuffix) {
    if (auto n = takeNext()) return *n;
    QFileDialog dlg(parent, QStringLiteral("Save As"), QString(), qtFilter(pipeFilter));
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    if (!defaultSuffix.isEmpty()) dlg.setDefaultSuffix(defaultSuffix);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return dlg.selectedFiles().first();
}

void setNextFileName(const QString& name) {
    nextName() = name;
}

} // namespace FileDialogs
