#include "app/pages/samplelibrarian/SampleTempoText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

using namespace samplelibrarian;

TEST(SampleTempoText, ShowsOneTruncatedDecimal)
{
    struct Row {
        double tempo;
        const char* text;
        int32_t value;
    };
    const Row rows[] = {
        {120.04, "120.0", 120}, {120.0, "120.0", 120},   {119.99995, "120.0", 119}, {20.0, "20.0", 20},
        {300.0, "300.0", 300},  {87.36, "87.3", 87},     {99.95, "99.9", 99},       {120.5, "120.5", 120},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FormatTempoText(row.tempo), row.text) << row.tempo;
        EXPECT_EQ(TempoControlValue(row.tempo), row.value) << row.tempo;
    }
}

TEST(SampleTempoText, ReadsDecimalNumbersAndRefusesOtherText)
{
    struct Row {
        const char* text;
        std::optional<double> tempo;
    };
    const Row rows[] = {
        {"120.5", 120.5}, {" 98", 98.0},      {"+140", 140.0},         {"500", 500.0},  {".5", 0.5},
        {"-3", -3.0},     {"120,5", std::nullopt}, {"88bpm", std::nullopt}, {"", std::nullopt},
        {"abc", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"-", std::nullopt},
        {"0x20", std::nullopt},
        // The whole text is the number, blanks around it aside.
        {"1a0", std::nullopt}, {"12 0", std::nullopt}, {"98 x", std::nullopt}, {"1e3", std::nullopt},
        {"120.5 ", 120.5},     {" \t98\t ", 98.0},  {"120.", 120.0},         {"   ", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ParseTempoText(row.text), row.tempo) << '"' << row.text << '"';
    }
    EXPECT_EQ(ParseTempoText(nullptr), std::nullopt);
}

TEST(SampleTempoText, IgnoresADecimalCommaLocale)
{
    const char* chosen = nullptr;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "nl_NL.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) GTEST_SKIP() << "no decimal-comma locale installed";
    struct Restore {
        ~Restore() { std::setlocale(LC_NUMERIC, "C"); }
    } restore;
    char printed[16] = {};
    std::snprintf(printed, sizeof printed, "%.1f", 120.0);
    if (std::string(printed) != "120,0") GTEST_SKIP() << chosen << " does not write a decimal comma";
    EXPECT_EQ(FormatTempoText(120.0), "120.0");
    EXPECT_EQ(FormatTempoText(87.36), "87.3");
    EXPECT_EQ(ParseTempoText("120.5"), 120.5);
    EXPECT_EQ(ParseTempoText("120,5"), std::nullopt);
}
