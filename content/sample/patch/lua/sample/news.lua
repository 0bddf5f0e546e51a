-- The line under the title of the login screen, as patch 1 has it.
return "patch 1: sparks where a card lands"
