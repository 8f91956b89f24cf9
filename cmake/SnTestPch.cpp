// The source that the tests' precompiled header (cmake/SnTest.cmake) is built with.
