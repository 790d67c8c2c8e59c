/*
 * Reads and writes the workstation settings through QSettings. The query functions report a status
 * and touch the caller's variable only on success, so ReadWorkstationSettings can preset a default
 * and convert what it gets. It fills the shared context, whose default weapon colours must already
 * be set. Writes go through SetRegistryValue, which opens no key itself.
 */
#include "core/app/Registry.h"

#include "core/app/ZEVAMain.h"

#include <cmath>

namespace {
constexpr qint32 ErrorFileNotFound = 2;
constexpr qint32 ErrorInvalidData = 13;
} // namespace

// The caller owns the returned object; the callers here put it in a unique_ptr.
QSettings* OpenZevaKey() {
    return new QSettings(QStringLiteral("Marovane"), QStringLiteral("ZEVA"));
}

qint32 SetRegistryValue(QSettings& key, const QString& name, qint32 type, const QVariant& value) {
    QVariant stored;
    if (type == registry::REG_SZ) {
        stored = value.toString();
    } else if (type == registry::REG_DWORD) {
        // Keeps the low 32 bits as a signed number, so 4294967295 is stored as -1.
        stored = qint32(value.toLongLong());
    } else {
        return 0;
    }
    // Every write rewrites and syncs the whole settings file: a value that stands already is left.
    if (key.contains(name) && key.value(name).toString() == stored.toString()) return 0;
    key.setValue(name, stored);
    // Syncing first makes status() reflect the actual write to storage.
    key.sync();
    return key.status() == QSettings::NoError ? 0 : 5;
}

qint32 QueryRegistryValue(QSettings& key, const QString& name, QString& value) {
    if (!key.contains(name)) return ErrorFileNotFound;
    value = key.value(name).toString();
    return 0;
}

qint32 QueryRegistryValue(QSettings& key, const QString& name, qint32& value) {
    if (!key.contains(name)) return ErrorFileNotFound;
    bool ok = false;
    const qlonglong n = key.value(name).toString().trimmed().toLongLong(&ok);
    // Anything that is not a 32-bit number leaves the caller's value as it was.
    if (!ok || n < -2147483648LL || n > 4294967295LL) return ErrorInvalidData;
    // Accepts both the signed and the unsigned form of a 32-bit number: 4294967295 and -1 both
    // give -1.
    value = qint32(quint32(n));
    return 0;
}

void ReadWorkstationSettings() {
    auto& c = Ctx();
    std::unique_ptr<QSettings> key(OpenZevaKey());
    QString path;
    if (QueryRegistryValue(*key, "Database", path) == 0) c.DatabasePath = path;
    for (int w = 0; w <= 5; ++w) {
        qint32 color = 0;
        // The status can be ignored: a failed read leaves color at 0, which selects the default. A
        // negative number does too, since as unsigned it exceeds 0xFFFFFF.
        QueryRegistryValue(*key, QStringLiteral("Color%1").arg(w + 1), color);
        c.WeaponColor[w] =
            (color == 0 || quint32(color) > 0xFFFFFF) ? c.DefaultWeaponColor[w] : qint32(color);
    }
    QString gender;
    c.GenderDownload = 0;
    if (QueryRegistryValue(*key, "GenderDownload", gender) == 0) {
        bool ok = false;
        const double g = gender.trimmed().toDouble(&ok);
        // Halves round to the even number ("2.5" is 2), as a banker's integer conversion does.
        const double rounded = ok ? std::nearbyint(g) : 0.0;
        // Only the three known scopes; anything else exports all weapons.
        c.GenderDownload = (rounded >= 0 && rounded <= 2) ? qint16(rounded) : qint16(0);
    }
    QString autoDownload;
    c.AutoDownload = false;
    if (QueryRegistryValue(*key, "AutoDownload", autoDownload) == 0) {
        bool ok = false;
        const double v = autoDownload.trimmed().toDouble(&ok);
        // Compares as a number, so "1" and "1.0" switch it on, while "2" or "yes" leave it off.
        c.AutoDownload = ok && v == 1.0;
    }
}

void WriteRegistryValue(const QString& name, qint32 type, const QVariant& value) {
    std::unique_ptr<QSettings> key(OpenZevaKey());
    SetRegistryValue(*key, name, type, value);
}

void SetAutoDownload(bool on) {
    // The context changes first, so the switch holds for this run whatever the write returns.
    Ctx().AutoDownload = on;
    WriteRegistryValue("AutoDownload", registry::REG_SZ, on ? "1" : "0");
}
