// Drive a: as a command and the main window know it, whatever stands for it:
// the sticks, a folder per firm, one folder. The file layer asks it where the
// disk is (it is the layer's DiskLocator); a command's DriveSession lends it
// the operator and tells it which firm is due and what is written. It writes
// no file of the game, and a caller never asks which kind it is.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/files/disk_locator.h"
#include "game/firm_file.h"
#include "game/outside_text.h"

class FileLayer;
class FileSystem;
class MarketBook;
class Operator;
struct StoppedCommand;

// What a firm file says that makes the disk the wrong one: the firm it holds,
// or nothing when the disk may be used.
using FirmFileRule = std::function<std::optional<FirmFileNames>(const std::string& firmFile)>;

// What "Use this disk" may do with a disk whose firm file the check finds
// wrong, by the market that firm file names.
enum class WrongDiskUse {
    Never,       // no "Use this disk": only the due firm's disk will do
    OtherMarket, // a disk of another market may be used; one of another firm of this market never
    Asked,       // a disk of another market may be used; one of another firm of this market only after a
                 // question that names both firms
};

// How a line names a folder: the window names it whole, from the root. An
// empty form names it as given.
using FolderForm = std::function<std::string(const std::string& folder)>;

inline std::string InFolderForm(const FolderForm& form, const std::string& folder)
{
    return form ? form(folder) : folder;
}

// What is asked of every kind of drive a:. The defaults are those of a drive
// that waits for nothing and checks nothing, as one folder for the whole
// market is: it is told what the command does and has nothing to do with it.
class Drive : public DiskLocator {
public:
    // The running command's operator, for every wait and question of drive
    // a: until it is taken back; without one they end as cancelled. Taken
    // back, the drive forgets what the command told it: no firm is due but
    // the parameters file's, and nothing is written.
    virtual void lendOperator(Operator&) {}
    virtual void takeOperatorBack() {}
    // A notice was dismissed: the operator may have put in another disk.
    virtual void noticeDismissed() {}

    // The firm whose disk is due; 0 while the parameters file is, which is
    // read from firm 1's disk (of the market in play, as the record tells
    // it, where several are in; record is null where there is none).
    virtual void expectFirm(int /*firm*/, MarketBook* /*record*/) {}
    // The same, for a command that makes the firm's disk anew ("Initialize",
    // a re-issue): the parameters file is to be written on firm 1's disk.
    virtual void expectNewFirmDisk(int /*firm*/) {}
    // What the command has written so far: a wait cancelled from now on says
    // so and asks before the command stops.
    virtual void setWritten(const StoppedCommand&) {}

    // Reads the firm file of the disk in drive a: and, while the rule finds
    // it wrong, gets the right disk or the operator's leave to use this one
    // (as use says, for the market whose files are to be written). Throws a
    // FileFailure where there is none, through layer where a file statement
    // would fail.
    virtual void requireFirmDisk(FileLayer& /*layer*/, const FirmFileRule& /*rule*/, WrongDiskUse /*use*/,
                                 const std::string& /*market*/)
    {
    }
    // Whether requireFirmDisk checks anything: each disk is one firm's, and
    // its firm file tells whose.
    virtual bool checksFirmFiles() const { return false; }
    // Whether the disk in drive a: is whichever the operator put in, so that
    // a wrong one may be swapped for the right one while a command waits. A
    // folder is the firm's, or the market's, by its name.
    virtual bool waitsForDisks() const { return false; }

    // The disk in drive a: as the operator knows it, put in as a text names
    // it (Isolated). To be asked after a file statement or requireFirmDisk
    // has found the disk.
    virtual std::string diskName() const = 0;
    // The folders of the disks in drive a: now, each that may name a firm.
    // It only looks: it waits for nothing and chooses nothing.
    virtual std::vector<std::string> diskFolders() = 0;
    // What drive a: holds now, as one line for the main window, read through
    // files; every label and name in form, every folder in folderForm.
    virtual std::string statusLine(FileSystem& files, const OutsideForm& form, const FolderForm& folderForm) = 0;
};
