#pragma once
// Registers the program's own artwork (button faces, pictures, cursors)
// under their resource numbers. Called once at start-up.
void RegisterArtwork();
