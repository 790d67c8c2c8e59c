#include "core/setup/WeaponColors.h"

#include "core/app/Settings.h"
#include "core/app/ZEVAMain.h"

namespace weaponcolors {

std::vector<WeaponRow> ReadWeapons(db::Connection& c) {
    std::vector<WeaponRow> rows;
    auto q = c.query("SELECT Weapon, WeaponName, Override FROM Weapons WHERE Weapon < 10 ORDER BY Weapon");
    while (q.next())
        rows.push_back({q.integer(0), q.text(1), q.yesNo(2)});
    return rows;
}

void Save(db::Connection& c, const std::array<qint32, 6>& colors, const std::array<bool, 6>& overrides) {
    auto& ctx = Ctx();
    {
        db::Transaction t(c);
        for (int w = 0; w <= 5; ++w)
            if (overrides[size_t(w)] != ctx.WeaponOverride[size_t(w)])
                c.exec("UPDATE Weapons SET Override = ? WHERE Weapon = ?",
                       {db::yesNo(overrides[size_t(w)]), w});
        t.commit();
    }
    for (int w = 0; w <= 5; ++w)
        ctx.WeaponOverride[size_t(w)] = overrides[size_t(w)];

    for (int w = 0; w <= 5; ++w) {
        const qint32 color = colors[size_t(w)];
        if (color == ctx.WeaponColor[size_t(w)]) continue;
        ctx.WeaponColor[size_t(w)] = color;
        settings::setColor(w, color);
    }
}

} // namespace weaponcolors
