// Drive a: as one folder per firm below a shared folder (--folders DIR): at
// every file statement it is the folder of the firm whose disk is due, opened
// below DIR without following a link, so no folder is chosen by hand, nothing
// waits and no file of a firm lands outside DIR. It makes a missing folder
// only for a command that makes a firm's disk anew; it writes no file itself.
// Its line for the main window is here too, read the way a round finds the
// folders.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/drives/drive.h"
#include "game/files/file_system.h"
#include "game/files/owned_descriptor.h"

class FileLayer;
class Operator;

// Whether a firm's folder that does not exist is made when it is due.
enum class MissingFolder { Refused, Made };

// One firm's folder as a look found it: open, or why it is not.
struct FirmFolder {
    OwnedDescriptor folder; // the folder, opened; empty where there is none
    int error = 0;          // the errno of the call that failed; 0 where none did
    // What stands in the folder's place, where something does: "a link, not
    // a folder", "a link that leads nowhere" or "not a folder".
    std::string note;
};

class FolderDrive final : public Drive {
public:
    // The file system must outlive the drive; the pattern must be one that
    // FirmFolderName takes.
    FolderDrive(FileSystem& files, std::string root, std::string pattern);

    // The firm whose folder is due; 0 while the parameters file is, which
    // goes to firm 1's folder. Made: a missing folder is made (mode 0755,
    // less the umask) and its name synced into the folder of --folders.
    void setDueFirm(int firm, MissingFolder missing);
    // Firm N's folder (N from 1), opened below the folder of --folders (which
    // may be reached through a link, as the operator gave it) with no link
    // followed: a link, a file, a FIFO in its place is no folder. With Made,
    // a folder that is missing is made first.
    FirmFolder openFolder(int firm, MissingFolder missing = MissingFolder::Refused) const;
    int dueFirm() const { return dueFirm_; }

    // The folder of --folders, as given.
    const std::string& root() const { return root_; }
    // Firm N's folder name (N from 1), and its folder: the folder of
    // --folders and that name.
    std::string nameOf(int firm) const;
    std::string folderOf(int firm) const;
    // The due firm's folder.
    std::string dueFolder() const;

    std::optional<std::string> diskFolder() override;
    DiskAbsence absence() const override { return absence_; }
    int takeDiskFolderDescriptor() override { return opened_.release(); }

    // For a command: the operator is lent for the question below; the due
    // firm's folder is refused where it is missing (expectFirm) or made
    // (expectNewFirmDisk). Taken back, the folder due is firm 1's again, where
    // every command begins with the parameters file.
    void lendOperator(Operator& op) override { operator_ = &op; }
    void takeOperatorBack() override;
    void expectFirm(int firm, MarketBook*) override { setDueFirm(firm, MissingFolder::Refused); }
    void expectNewFirmDisk(int firm) override { setDueFirm(firm, MissingFolder::Made); }

    // The firm-file check of the sticks, for a folder: where the due folder's
    // firm file is one the rule finds wrong, there is no other disk to wait
    // for. Unless use is Never, the lent operator may use the folder all the
    // same ("Use it"); otherwise, or on "Stop", the command fails ("This disk
    // holds firm 3 of market bay. It is the folder of firm 4."). A missing
    // folder, and every failed call on the folder or its firm file, fails
    // through the file layer as a file statement does; a folder without a
    // firm file, or with one too long or not regular, is used as it is.
    void requireFirmDisk(FileLayer& layer, const FirmFileRule& rule, WrongDiskUse use,
                         const std::string& market) override;
    bool checksFirmFiles() const override { return true; }

    // The due firm's folder, put in as a text names it.
    std::string diskName() const override;
    // Firm 1's folder, which holds the parameters file, where it is one: a
    // link in its place leads to what no round would read.
    std::vector<std::string> diskFolders() override;
    // See FolderDriveStatusLine, with the folder of --folders in folderForm.
    std::string statusLine(FileSystem& files, const OutsideForm& form, const FolderForm& folderForm) override;

private:
    FileSystem* files_;
    std::string root_;
    std::string pattern_;
    Operator* operator_ = nullptr;
    int dueFirm_ = 0;
    MissingFolder missing_ = MissingFolder::Refused;
    DiskAbsence absence_;
    // The due folder as the last diskFolder opened it, until it is taken.
    OwnedDescriptor opened_;

    // openFolder's work below the open folder of --folders.
    FirmFolder openBelow(int rootFolder, int firm, MissingFolder missing) const;
};

// "drive a: firm1 to firm10 of Seaside (folders in /srv/class)", with the
// firms whose folders are missing ("drive a: firm1 to firm10 of Seaside;
// firm4 and firm7 missing (folders in /srv/class)"), as firm 1's firm file
// counts them; or what is wrong with firm 1's folder: "drive a: firm1
// missing (...)", "... firm1 has no firm file ...", "... firm1 holds firm 3
// of Seaside ...". shownRoot: the folder of --folders as the operator sees it.
// Every folder name, market name and folder goes into the line in the form
// given.
std::string FolderDriveStatusLine(FileSystem& files, const FolderDrive& drive, const std::string& shownRoot,
                                  const OutsideForm& form = {});
