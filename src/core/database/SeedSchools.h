// The schools a new championship starts with. Every name is invented.
#pragma once

#include <vector>

struct SeedSchool {
    const char* full;
    const char* medium;
    const char* abbreviation;
    int region;
};

const std::vector<SeedSchool>& SeedSchools();
