#pragma once

#include <windows.h>

// Whether the file open on `handle` is a symbolic link or a mount point —
// the reparse points that send a path elsewhere, which reads and writes
// refuse. Other reparse points (a synced folder's cloud placeholders) are
// files like any other. A file that cannot be asked counts as a link.
inline bool isLinkReparsePoint(HANDLE handle)
{
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag))
        return true;
    return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
           && (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}
