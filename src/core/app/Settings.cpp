#include "core/app/Settings.h"

#include "core/app/ZEVAMain.h"

#include <QSettings>
#include <cmath>
#include <string_view>

namespace settings {

namespace {

constexpr const Setting& DatabaseSetting = table[0];
constexpr const Setting& GenderSetting = table[7];
constexpr const Setting& AutoSetting = table[8];
static_assert(std::string_view(DatabaseSetting.name) == "Database" &&
              std::string_view(table[1].name) == "Color1" && std::string_view(table[6].name) == "Color6" &&
              std::string_view(GenderSetting.name) == "GenderDownload" &&
              std::string_view(AutoSetting.name) == "AutoDownload");

const Setting& colorSetting(int w) {
    return table[size_t(1 + w)];
}

bool isWeapon(int w) {
    return w >= 0 && w <= 5;
}

bool isColor(qint64 bgr) {
    return bgr > 0 && bgr <= 0xFFFFFF;
}

// The stored text, or the setting's default when the value is missing.
QString read(const Setting& setting) {
    QSettings s(QStringLiteral("Marovane"), QStringLiteral("ZEVA"));
    const QString name = QString::fromLatin1(setting.name);
    return s.contains(name) ? s.value(name).toString() : QString::fromLatin1(setting.missing);
}

// Every write rewrites and syncs the whole settings file: a value that stands already is left.
void write(const Setting& setting, const QString& text) {
    QSettings s(QStringLiteral("Marovane"), QStringLiteral("ZEVA"));
    const QString name = QString::fromLatin1(setting.name);
    if (s.contains(name) && s.value(name).toString() == text) return;
    if (setting.stored == Stored::Number)
        s.setValue(name, text.toInt());
    else
        s.setValue(name, text);
    // A settings file that cannot be written is not the operator's concern: the value holds for this run.
    s.sync();
}

} // namespace

QString database() {
    return read(DatabaseSetting);
}

void setDatabase(const QString& path) {
    write(DatabaseSetting, path);
}

qint32 color(int w) {
    Q_ASSERT(isWeapon(w));
    if (!isWeapon(w)) return 0xFFFFFF;
    bool ok = false;
    const qint64 stored = read(colorSetting(w)).trimmed().toLongLong(&ok);
    return ok && isColor(stored) ? qint32(stored) : BuiltInWeaponColors[size_t(w)];
}

void setColor(int w, qint32 bgr) {
    if (!isWeapon(w) || !isColor(bgr)) return;
    write(colorSetting(w), QString::number(bgr == BuiltInWeaponColors[size_t(w)] ? 0 : bgr));
}

int genderDownload() {
    bool ok = false;
    const double scope = read(GenderSetting).trimmed().toDouble(&ok);
    if (!ok) return 0;
    // Halves round to the even number ("2.5" is 2), as a banker's integer conversion does.
    const double rounded = std::nearbyint(scope);
    return rounded >= 0 && rounded <= 2 ? int(rounded) : 0;
}

void setGenderDownload(int scope) {
    if (scope < 0 || scope > 2) return;
    write(GenderSetting, QString::number(scope));
}

bool autoDownload() {
    bool ok = false;
    const double on = read(AutoSetting).trimmed().toDouble(&ok);
    return ok && on == 1.0;
}

void setAutoDownload(bool on) {
    write(AutoSetting, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void readInto(ContextValues& c) {
    c.databasePath = database();
    for (int w = 0; w <= 5; ++w)
        c.weaponColor[size_t(w)] = color(w);
    c.genderDownload = qint16(genderDownload());
    c.autoDownload = autoDownload();
}

} // namespace settings
