// Reading the kernel's mount table and the device facts of sysfs.
#include "game/files/system_volumes.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <unistd.h>

namespace {

// The mount table writes blanks, tabs, line ends and backslashes in a path as
// a backslash and three octal digits.
std::string UndoOctalEscapes(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool escape = text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3' &&
                            text[i + 2] >= '0' && text[i + 2] <= '7' && text[i + 3] >= '0' && text[i + 3] <= '7';
        if (!escape) {
            plain += text[i];
            continue;
        }
        plain += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
        i += 3;
    }
    return plain;
}

// udev writes a blank in a label as "\x20", and every other unsafe byte so.
std::string UndoHexEscapes(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            plain += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
            continue;
        }
        plain += text[i];
    }
    return plain;
}

bool HasOption(const std::string& options, const std::string& option)
{
    std::istringstream list(options);
    std::string item;
    while (std::getline(list, item, ',')) {
        if (item == option)
            return true;
    }
    return false;
}

std::string ReadFirstLine(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The device number of a block device node, or 0 when the path is none.
dev_t BlockDevice(const std::string& path)
{
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0 || !S_ISBLK(facts.st_mode))
        return 0;
    return facts.st_rdev;
}

// The labels of /dev/disk/by-label, by device number.
std::map<dev_t, std::string> LabelsByDevice()
{
    std::map<dev_t, std::string> labels;
    std::error_code error;
    // Stepped with an error code: a folder that changes while it is read must
    // not throw from inside a wait.
    for (std::filesystem::directory_iterator entry("/dev/disk/by-label", error), end; !error && entry != end;
         entry.increment(error)) {
        const dev_t device = BlockDevice(entry->path().string());
        if (device != 0)
            labels[device] = UndoHexEscapes(entry->path().filename().string());
    }
    return labels;
}

// The disk, its removable flag and its bus, from the device's sysfs folder.
void AddDeviceFacts(MountedVolume& volume, dev_t device)
{
    std::error_code error;
    const std::string number = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    std::filesystem::path folder = std::filesystem::canonical("/sys/dev/block/" + number, error);
    if (error)
        return;
    // A partition's disk is the folder above it.
    if (std::filesystem::exists(folder / "partition", error))
        folder = folder.parent_path();
    volume.disk = folder.filename().string();
    volume.removableFlag = ReadFirstLine(folder / "removable") == "1";
    const std::string path = folder.string();
    if (path.find("/usb") != std::string::npos)
        volume.bus = "usb";
    else if (path.find("/mmc") != std::string::npos)
        volume.bus = "mmc";
}

} // namespace

MountedVolume ParseMountInfoLine(const std::string& line)
{
    // ID PARENT MAJOR:MINOR ROOT FOLDER OPTIONS [TAGS...] - TYPE SOURCE SUPER-OPTIONS
    std::istringstream fields(line);
    std::string id, parent, number, root, folder, options;
    MountedVolume volume;
    if (!(fields >> id >> parent >> number >> root >> folder >> options))
        return volume;
    std::string field;
    while (fields >> field && field != "-") {}
    std::string type, source, superOptions;
    if (field != "-" || !(fields >> type >> source >> superOptions))
        return volume;
    // The kernel gives a freed mount number to the next mount, so the number
    // alone would not tell a stick swapped in from the one before it.
    volume.key = id + " " + number + " " + source + " " + folder;
    volume.folder = UndoOctalEscapes(folder);
    volume.source = UndoOctalEscapes(source);
    volume.type = type;
    volume.writable = HasOption(options, "rw") && HasOption(superOptions, "rw");
    return volume;
}

std::vector<MountedVolume> SystemVolumes::mountedVolumes()
{
    std::vector<MountedVolume> volumes;
    std::ifstream table("/proc/self/mountinfo");
    const std::map<dev_t, std::string> labels = LabelsByDevice();
    std::string line;
    while (std::getline(table, line)) {
        MountedVolume volume = ParseMountInfoLine(line);
        if (volume.folder.empty())
            continue;
        // A FUSE mount of a stick (exFAT, NTFS) names the stick as its source;
        // so does every other mount of a block device.
        const dev_t device = volume.source.rfind("/dev/", 0) == 0 ? BlockDevice(volume.source) : 0;
        if (device != 0) {
            AddDeviceFacts(volume, device);
            const auto label = labels.find(device);
            if (label != labels.end())
                volume.label = label->second;
        }
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

std::string SystemVolumes::canonicalFolder(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(path, error);
    if (error)
        return {};
    return folder.string();
}

int SystemVolumes::folderProblem(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno;
    if (!S_ISDIR(status.st_mode))
        return ENOTDIR;
    // Only passing through to the firms' folders is asked of it here; a
    // folder that must be made is made when it is due, and fails then.
    if (::access(path.c_str(), X_OK) != 0)
        return errno;
    return 0;
}

SystemVolumes::~SystemVolumes()
{
    if (changes_ >= 0)
        ::close(changes_);
}

int SystemVolumes::changeDescriptor()
{
    // The kernel marks the open table as changed whenever a mount comes or
    // goes in this process's namespace; nothing need be read from it.
    if (changes_ < 0)
        changes_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    return changes_;
}
