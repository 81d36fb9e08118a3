#include "core/regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

OpenedFile problem(OpenedFile::Problem problem, int error = 0)
{
    OpenedFile file;
    file.problem = problem;
    file.error = error;
    return file;
}

OpenedFile::Problem problemOfType(mode_t mode)
{
    if (S_ISREG(mode))
        return OpenedFile::None;
    return S_ISDIR(mode) ? OpenedFile::Folder : OpenedFile::NotRegular;
}

OpenedFile lookUpFailed(int error)
{
    return problem(error == ENOENT || error == ENOTDIR ? OpenedFile::Missing : OpenedFile::CannotOpen, error);
}

} // namespace

OpenedFile openRegularFile(const char *path, const std::function<void()> &afterLookUp)
{
    if (!path)
        return problem(OpenedFile::Missing, ENOENT);
    struct stat status {};
    if (::stat(path, &status) != 0)
        return lookUpFailed(errno);
    if (const OpenedFile::Problem found = problemOfType(status.st_mode); found != OpenedFile::None)
        return problem(found);
    if (afterLookUp)
        afterLookUp();

    // O_NONBLOCK: should a pipe have taken the file's place since the look-up,
    // the open returns at once instead of waiting for a writer. It changes
    // nothing for a regular file.
    FileDescriptor descriptor(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!descriptor.isOpen())
        return lookUpFailed(errno);
    if (::fstat(descriptor.get(), &status) != 0)
        return problem(OpenedFile::CannotOpen, errno);
    if (const OpenedFile::Problem found = problemOfType(status.st_mode); found != OpenedFile::None)
        return problem(found);

    OpenedFile file;
    file.problem = OpenedFile::None;
    file.descriptor = std::move(descriptor);
    return file;
}
