#include "core/app/ZEVAMain.h"

#include "core/app/HtmlNames.h"

ChampionshipContext& Ctx() {
    static ChampionshipContext ctx;
    return ctx;
}

void Main() {
    BuildHtmlEntityTable();
    auto& c = Ctx();
    c.GenderDownload = 0;
    c.CurRound = 0;
    c.CurStripset = 0;
    c.CurWeapon = 0;
    for (int w = 0; w < 6; ++w)
        c.DefaultWeaponColor[w] = BuiltInWeaponColors[w];
}

void LoadChampionshipOptions() {
    auto& c = Ctx();
    c.SQL = "SELECT COUNT([Group]) FROM Groups";
    const int n = c.DbConn.scalar(c.SQL).toInt();
    // Integer division truncating towards zero (C++ division): with no groups (n - 1) / 2 is 0, not -1.
    c.MaxStripset = ((n - 1) / 2) - 1;
    c.MaxRound = n - 3;

    c.SQL = "SELECT BronzeBout, WDRule FROM VersionInfo";
    {
        db::Statement rs = c.DbConn.query(c.SQL);
        if (rs.next()) {
            c.BronzeBout = rs.integer(0) == db::YesValue;
            c.WDRule = quint8(rs.integer(1));
        }
    }

    c.SQL = "SELECT Weapon, Override FROM Weapons WHERE Weapon < 6";
    db::Statement rs = c.DbConn.query(c.SQL);
    while (rs.next()) {
        const int w = rs.integer("Weapon");
        if (w >= 0 && w < 7) c.WeaponOverride[w] = rs.yesNo("Override");
    }
}

qint16 MinInteger(qint16 a, qint16 b) {
    return a < b ? a : b;
}
qint16 MaxInteger(qint16 a, qint16 b) {
    return a > b ? a : b;
}

QString ProgramVersion() {
    return QStringLiteral("%1.%2").arg(AppMajor).arg(AppMinor);
}

QString LegalNotice() {
    return QStringLiteral("Copyright \u00A9 Corvellia. All rights reserved.");
}
