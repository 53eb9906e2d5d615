// A stage in progress as the save keeps it: one versioned record of everything the stage holds
// that a close, a kill or a dropped tab would lose, written as text and checked whole when read.
#pragma once

#include "board/BoardRule.h"
#include "platform/Random.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct ResumeRecord {
    static constexpr int kVersion = 1;
    // The store's key for it.
    static constexpr const char* kKey = "Stage_in_progress";

    std::string screen; // "Play_<n>" or "Play_limit"
    uint64_t stage = 0; // the stage's data as the record was made (an edited stage refuses it)
    rule::BoardState board;
    int32_t moves = 0; // moves that changed the board
    int32_t steps = 0; // the step counter as the stage keeps it
    double town = 0;   // the town's health once the strikes on their way have landed
    int32_t total = 0; // what the stage has earned so far
    int32_t paid = 0;  // what it has paid into the purse as it was played
    bool itemsOpen = false, noUndo = false;
    int32_t question = -1; // the item whose question stands open, or -1
    float bonusIn = 0;     // the flying bonus's clock
    mt::Random::State random;
    bool operator==(const ResumeRecord&) const = default;
};

std::string toText(const ResumeRecord& r);
// The record the text holds, or none with `why` set: a text that is no record, one of another
// version, one whose check does not match what it holds, or one whose numbers are out of range.
std::optional<ResumeRecord> readResumeRecord(const std::string& text, std::string& why);

} // namespace game
