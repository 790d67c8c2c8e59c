/*
 * Reads the six weapons' names and override marks, and saves changed marks and colours. Save
 * compares both with the shared context, so unchanged values cause no write; marks go to the
 * database, colours to the settings and the context.
 */
#include "core/setup/WeaponColors.h"

#include "core/app/Settings.h"
#include "core/app/ZEVAMain.h"

namespace weaponcolors {

std::vector<WeaponRow> ReadWeapons(db::Connection& c) {
    if (!c.isOpen()) throw db::Error("no database is open");
    const ChampionshipWeapons weapons = WeaponsOf(c);
    std::vector<WeaponRow> rows;
    for (int w = 0; w < 6; ++w)
        rows.push_back({w, weapons.names[size_t(w)], weapons.override[size_t(w)]});
    return rows;
}

void Save(db::Connection& c, const std::array<qint32, 6>& colors, const std::array<bool, 6>& overrides) {
    auto& ctx = Ctx();
    {
        db::Transaction t(c);
        for (int w = 0; w <= 5; ++w)
            if (overrides[size_t(w)] != ctx.weaponOverride[size_t(w)])
                c.exec("UPDATE Weapons SET Override = ? WHERE Weapon = ?",
                       {db::yesNo(overrides[size_t(w)]), w});
        t.commit();
    }
    // Reached only after the commit: an exception above skips both this reload and the colour
    // changes below.
    ReloadChampionshipWeapons();

    for (int w = 0; w <= 5; ++w) {
        const qint32 color = colors[size_t(w)];
        if (color == ctx.weaponColor[size_t(w)]) continue;
        ctx.weaponColor[size_t(w)] = color;
        settings::setColor(w, color);
    }
}

} // namespace weaponcolors
