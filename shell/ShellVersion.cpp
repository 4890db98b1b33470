// Placeholder translation unit so the shell library always has a source.
namespace shell {
int ShellLibraryMarker() { return 1; }
}  // namespace shell
