/*
 * Opens a championship file and fills the shared context from it; the workstation setting is
 * written last, so a file whose options cannot be read is not remembered.
 */
#include "core/app/OpenChampionship.h"

#include "core/app/Settings.h"
#include "core/app/ZEVAMain.h"

#include <QDate>

Outcome<OpenedChampionship> OpenChampionship(const QString& path, const ConfirmUpgrade& confirmUpgrade) {
    auto& c = Ctx();
    const FileOpening file = OpenChampionshipFile(c.dbConn, path, confirmUpgrade);
    if (file.result != FileOpening::Result::Opened) return Failure{file.reason};
    try {
        // "ZEVA2019.mdb" gives 2019, from characters five to eight of the file name.
        c.championshipYear = ChampionshipYearFromPath(path, QDate::currentDate().year());
        LoadChampionshipOptions();
    } catch (const db::Error& e) {
        // A file with the right version but damaged inside is not opened.
        c.dbConn.close();
        return Failure{OpenRefusedText(e)};
    }
    settings::setDatabase(path);
    return OpenedChampionship{OpenedNotice(c.dbConn)};
}
