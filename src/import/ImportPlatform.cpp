// ImportPlatform: the tests' move hook, shared by both platforms (ImportPlatform.h).
#include "ImportPlatform.h"

#include <utility>

namespace ImportPlatform {

namespace {

MoveHook& moveHook()
{
    static MoveHook hook;
    return hook;
}

}  // namespace

MoveHook SetMoveHook(MoveHook hook)
{
    MoveHook previous = std::move(moveHook());
    moveHook() = std::move(hook);
    return previous;
}

const MoveHook& CurrentMoveHook()
{
    return moveHook();
}

}  // namespace ImportPlatform
