// Workstation settings: the value names of a registry key, kept in QSettings.
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

namespace registry {
constexpr int REG_SZ = 1;
constexpr int REG_DWORD = 4;
} // namespace registry

// The key "Software\Marovane\ZEVA" of the current user.
QSettings* OpenZevaKey();

// Writes one value; type 1 text, 4 a 32-bit number, anything else writes nothing. A value equal to
// the stored one is not written again. 0 = success.
qint32 SetRegistryValue(QSettings& key, const QString& name, qint32 type, const QVariant& value);

// Reads one value into value; a missing or unreadable value leaves it unchanged. 0 = success.
qint32 QueryRegistryValue(QSettings& key, const QString& name, QString& value);
qint32 QueryRegistryValue(QSettings& key, const QString& name, qint32& value);

// The start-up reading of every workstation setting into the championship context.
void ReadWorkstationSettings();

// One writer's pattern: open the key, write once, close.
void WriteRegistryValue(const QString& name, qint32 type, const QVariant& value);

// The "&Auto Download" switch of the entry windows: the context and the setting "AutoDownload".
void SetAutoDownload(bool on);
