// Keeps a static library non-empty while its folder has no sources of that kind yet.
