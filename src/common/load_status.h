#pragma once
// How reading a project file, the settings file or any file from outside
// ended: one type for every reader, so that a caller handles them alike.

namespace velota {

enum class Load_Status {
    Missing, // nothing exists at the path
    Loaded,
    Failed, // with an error that names the file and the reason
    Read = Loaded, // the name the plain file reader has used
};

} // namespace velota
