// Keeps a static library non-empty whatever the globs of its folders find.
