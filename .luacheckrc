std = "luajit"
max_line_length = 110
self = false

-- The framework's classes are globals, and all begin with a capital.
ignore = { "113/[A-Z].*", "112/[A-Z].*" }
