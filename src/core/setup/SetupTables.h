// The rows the record editors show and write: schools (Teams), regions and referees.
#pragma once

#include "core/database/Db.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

// A list entry of a drop-down list: its text and the record number kept as item data.
using ListEntry = std::pair<QString, int>;

namespace schools {
struct School {
    QString medium;
    QString full;
    QString abbreviation;
    int region = 0;
};
std::optional<int> MaxTeam(db::Connection& c);
std::optional<School> Read(db::Connection& c, int team);
// The delete guard: a school with a fencer on any roster stays.
bool HasFencers(db::Connection& c, int team);
// Updates the row or inserts it; texts are trimmed, a new school starts with no extra victories.
void Save(db::Connection& c, int team, const School& school);
void Remove(db::Connection& c, int team);
// Every region by name, with its number.
std::vector<ListEntry> RegionList(db::Connection& c);
} // namespace schools

namespace regions {
std::optional<int> MaxRegion(db::Connection& c);
std::optional<QString> ReadName(db::Connection& c, int region);
// The delete guard counts fencers of the region's schools, not the schools.
bool HasFencers(db::Connection& c, int region);
void Save(db::Connection& c, int region, const QString& name);
void Remove(db::Connection& c, int region);
} // namespace regions

namespace refereelist {
struct Referee {
    QString last;
    QString first;
    std::optional<int> weapon; // the men's weapon of the blade, absent when none
};
std::optional<int> MaxRefNum(db::Connection& c);
std::optional<Referee> Read(db::Connection& c, int refNum);
// The delete guard: a referee named in any referee assignment stays.
bool IsAssigned(db::Connection& c, int refNum);
void Save(db::Connection& c, int refNum, const Referee& referee);
void Remove(db::Connection& c, int refNum);
// The three men's weapons without "Men's ", sorted by that text, with their numbers.
std::vector<ListEntry> WeaponList(db::Connection& c);
} // namespace refereelist
