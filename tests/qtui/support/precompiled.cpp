// Anchor of the precompiled Qt header that every Qt test executable reuses.
