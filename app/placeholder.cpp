// Placeholder so the application library has a source until the real ones land.
