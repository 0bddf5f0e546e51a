-- The line under the title of the login screen. A content patch replaces this file (see
-- content/sample/patch), which is how a game changes its scripts without a new package.
return "a few scripts to copy a game from"
