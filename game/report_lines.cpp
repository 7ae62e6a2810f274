// The statements of a result file's sections. Each is one statement in the
// game's sense: its writes, then exactly one CheckIo (the separator checks
// after every asterisk, as its definition asks).
#include "game/report_lines.h"

#include "game/state.h"

namespace {

constexpr int SeparatorWidth = 50;
static_assert(SeparatorText.size() == SeparatorWidth);

} // namespace

void SeparatorLine(GameState& state)
{
    // Fifty asterisks that fit the buffer cannot fail one by one, so they go
    // in at once; the outcome is that of the fifty single statements.
    if (state.resultFile.fitsWithoutWriteOut(SeparatorWidth)) {
        state.resultFile.WriteText(SeparatorText);
        state.resultFile.EndLine();
        state.files.CheckIo();
        return;
    }
    for (int column = 1; column <= SeparatorWidth; ++column) {
        state.resultFile.WriteChar('*');
        state.resultFile.Flush();
        state.files.CheckIo();
    }
    state.resultFile.EndLine();
    state.files.CheckIo();
}

void WriteTextLine(GameState& state, std::string_view text)
{
    state.resultFile.WriteText(text);
    state.resultFile.EndLine();
    state.files.CheckIo();
}

void WriteAmountLine(GameState& state, std::string_view caption, std::int32_t amount)
{
    state.resultFile.WriteText(caption);
    state.resultFile.WriteInt32(amount);
    state.resultFile.EndLine();
    state.files.CheckIo();
}

void WriteAmountLine64(GameState& state, std::string_view caption, std::int64_t amount)
{
    state.resultFile.WriteText(caption);
    state.resultFile.WriteInt64(amount);
    state.resultFile.EndLine();
    state.files.CheckIo();
}
