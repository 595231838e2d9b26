#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/io/FileSystem.h"

namespace MyGame {

// Competition wins per level (the worn trail's id during the race).
class CompetitionStoredData {
public:
    // The most text the wins may take when written: the file layer's read limit less room for the wins
    // a run can still add, each on one of the trail table's rows (a new member takes at most 26 bytes, so
    // the room holds over 2,500 of them).
    static constexpr std::size_t MaxTextLength = Platform::FileSystem::ReadLimit - 64 * 1024;

    // The most one SetWin adds to the text's length: a new member, `,"<level>":1`.
    static constexpr std::size_t WinTextRoom = 16;

    std::map<std::int32_t, std::int32_t> data;

    // A first win on a level takes the entry made ready by PrepareWin, if there is one, and allocates
    // nothing then.
    void SetWin(std::int32_t level);
    std::int32_t GetWinTimes(std::int32_t level) const;
    // Makes ready the entry a first win on any level takes; it is no member of the wins or their text.
    void PrepareWin();

    // The wins in the competition file's text; an Error names `fileName` and the problem. Empty text or
    // null holds no wins yet. Member names are level numbers written as the file writes them; of a
    // repeated one the last count holds. Wins whose text would pass MaxTextLength are refused. Reading
    // takes time linear in the text for members in level order, as the file is written.
    static CompetitionStoredData ParseCompetitionText(std::string_view text, std::string_view fileName);
    // The file's text: a compact object, one member per level in level order, written in linear time.
    // Any layout of earlier versions reads the same.
    std::string CompetitionText() const;
    // The same text into `out`, which keeps its room: with room for TextLength() it allocates nothing.
    void CompetitionText(std::string& out) const;
    // The length of CompetitionText, without writing it.
    std::size_t TextLength() const;

private:
    std::map<std::int32_t, std::int32_t>::node_type m_ReadyEntry;
};

} // namespace MyGame
