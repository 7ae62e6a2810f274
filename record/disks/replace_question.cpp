#include "record/disks/replace_question.h"

#include "game/drive_session.h"
#include "game/file_names.h"
#include "game/files/file_compare.h"
#include "game/state.h"

namespace {

// What the question says a file of the disk holds instead.
std::string OtherContents(const std::string& name)
{
    if (name.starts_with("resultfile"))
        return "other results";
    if ("a:" + name == FirmFileName)
        return "another firm";
    return "other parameters";
}

} // namespace

bool HoldsOtherBytes(GameState& state, const std::string& name, const std::string& bytes)
{
    // Below the firm's folder where drive a: opened one, so that no link
    // leads elsewhere.
    const std::optional<DiskFile> file = state.files.locate("a:" + name);
    state.files.CheckIo();
    return HoldsOtherBytesAt(state.files.system(), file->directory(), file->name, bytes).value_or(false);
}

bool ReplaceConfirmed(DriveSession& op, const std::string& name)
{
    return op.Confirm(name + " on " + op.diskName() + " holds " + OtherContents(name) + ". Replace it?", "Replace",
                      "Keep it");
}
