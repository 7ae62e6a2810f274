// A fixed folder for drive a: that is a mount point: once seen mounted, it is
// never written bare.
#include "game/drives/fixed_folder_drive.h"

#include <gtest/gtest.h>

#include "game/files/memory_file_system.h"
#include "game/files/text_file.h"
#include "tests/support/fake_volumes.h"

namespace {

TEST(FixedFolderDrive, AFolderThatWasAMountPointHasNoDiskWhileNothingIsMountedOnIt)
{
    FakeVolumes volumes;
    FixedFolderDrive drive(volumes, "stick");
    // Never mounted so far: the folder is the disk, as --disk always meant.
    EXPECT_EQ(drive.diskFolder(), "stick");
    volumes.plug("stick");
    EXPECT_EQ(drive.diskFolder(), "stick");
    volumes.pull("stick");
    EXPECT_EQ(drive.diskFolder(), std::nullopt);
    volumes.plug("stick");
    EXPECT_EQ(drive.diskFolder(), "stick");
}

TEST(FixedFolderDrive, AStatementWithoutTheDiskFailsAndWritesNothingIntoTheBareFolder)
{
    MemoryFileSystem files;
    files.addDirectory("stick");
    FakeVolumes volumes;
    volumes.plug("stick");
    FixedFolderDrive drive(volumes, "stick");
    FileLayer layer(files, "stick");
    layer.setDiskLocator(&drive);
    TextFileHandle file(layer);

    file.CreateForWriting("a:resultfile1");
    layer.CheckIo();
    file.Close();
    layer.CheckIo();
    volumes.pull("stick");
    file.CreateForWriting("a:resultfile2");
    EXPECT_EQ(layer.errorCode(), FileErrorCode::NoDisk);
    EXPECT_FALSE(file.isOpen());
    try {
        layer.CheckIo();
        ADD_FAILURE() << "no failure";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.message(), "No disk in drive a:");
        EXPECT_EQ(failure.code(), FileErrorCode::NoDisk);
    }
    EXPECT_TRUE(files.hasFile("stick/resultfile1"));
    EXPECT_FALSE(files.hasFile("stick/resultfile2"));
    // A name without a drive does not ask for the disk.
    file.CreateForWriting("balancefile");
    EXPECT_EQ(layer.errorCode(), 0);
    file.Close();
}

} // namespace
