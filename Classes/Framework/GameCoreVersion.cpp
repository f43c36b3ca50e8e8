// The game core library; its classes arrive with the framework.
namespace quorvix {
int gameCoreLibraryVersion()
{
    return 1;
}
}  // namespace quorvix
