// Which items of the wide tag tree the engineer can check in the tag
// selection dialog. The dialog locks the rows of the others; the device
// control asks the same when it turns the dialog's result into channels,
// since a channel on a locked row is not one the engineer could uncheck.
#pragma once

namespace DEVICE {

class ITreeWide;

// The wide type kinds that decide it.
namespace TagKind {
enum : int {
    Unknown = -1,
    Struct = 1000,
    Array = 1001,
};
}

// A structure or array with children, or any other known type.
bool IsSelectableByItself(const ITreeWide* item);
// Selectable by itself, or of unknown type with a descendant that is.
bool IsSelectable(const ITreeWide* item);

}  // namespace DEVICE
