// The participants' handouts as plain data: a competitor schedule page per fencer and a team schedule page
// per school, and the lists the member chooser offers. A page layout places them; nothing here paints.
#pragma once

#include "core/database/Db.h"

#include <QString>
#include <array>
#include <vector>

namespace schedules {

// The chooser's answer for "all schools" and "all fencers".
constexpr int AllMembers = 999;

// What the member chooser answers: a school number or AllMembers, and a fencer key (weapon × 100 + fencer
// number) or AllMembers. Team schedules always carry AllMembers as the fencer.
struct MemberChoice {
    int team = AllMembers;
    int fencer = AllMembers;
    friend bool operator==(const MemberChoice&, const MemberChoice&) = default;
};

constexpr int FencerKey(int weapon, int fencerNumber) {
    return weapon * 100 + fencerNumber;
}

// The weapons as a comma list without blanks, ascending ("0,1,2").
QString WeaponList(const std::vector<int>& weapons);

// ---- the chooser's lists ----

struct ChoiceItem {
    QString text;
    int key = AllMembers;
    friend bool operator==(const ChoiceItem&, const ChoiceItem&) = default;
};

// "ALL TEAMS..." first, then every school with an entry in one of the weapons, by medium name.
std::vector<ChoiceItem> SchoolChoices(db::Connection& db, const std::vector<int>& weapons);
// "ALL FENCERS..." first, then the school's entries in the weapons ("Last, First", keyed by FencerKey).
std::vector<ChoiceItem> FencerChoices(db::Connection& db, const std::vector<int>& weapons, int team);

// ---- competitor schedules ----

struct Opponent {
    QString abbreviation; // the opponent's school
    QString name;         // first name, blank, last name
    friend bool operator==(const Opponent&, const Opponent&) = default;
};

struct CompetitorRound {
    int round = 0;                   // stored round number
    QString roundStrip;              // "Round #1, Strip #5"
    std::vector<Opponent> opponents; // in the fencer's bout order
};

struct CompetitorPage {
    QString teamWeapon; // school full name, " - ", weapon name
    int team = 0;
    QString fencerName;
    int weapon = 0;
    int fencerNumber = 0;
    // The two other members of the fencer's group, the one of the lower subgroup first.
    std::array<Opponent, 2> groupMates;
    std::vector<CompetitorRound> rounds; // ascending
};

struct CompetitorSchedules {
    QString jobName;
    QString title; // the year and " ZEVA Championships" (the logo stands in its place when there is one)
    std::vector<CompetitorPage> pages; // by school full name, last name, first name
};

// The pages of the chosen fencers in the weapons (one fencer: that page whatever the weapons). A fencer
// gets a page only once drawn into a group whose other two places are filled.
CompetitorSchedules CompetitorSchedulesFor(db::Connection& db, const std::vector<int>& weapons,
                                           const MemberChoice& choice, const QString& championshipYear);

// ---- team schedules ----

struct TeamFencer {
    int fencerNumber = 0;
    QString fencerName;
    std::array<QString, 7> strips; // "Strip " and the strip's name, rounds 1 to 7
};

struct TeamWeapon {
    int weapon = 0;
    QString weaponName;
    std::vector<TeamFencer> fencers; // drawn fencers only, by last name, first name
};

struct TeamPage {
    int team = 0;
    QString fullTeamName;
    std::vector<TeamWeapon> weapons; // the weapons in which the school has entries, ascending
};

struct TeamSchedules {
    QString jobName;
    QString title;
    bool landscape = true;
    std::vector<TeamPage> pages; // by full name
};

// A page per school with entries in the weapons (team: AllMembers or one school number).
TeamSchedules TeamSchedulesFor(db::Connection& db, const std::vector<int>& weapons, int team,
                               const QString& championshipYear);

// Whether a printout has any fencer on it.
bool hasFencers(const CompetitorSchedules& s);
bool hasFencers(const TeamSchedules& s);

} // namespace schedules
