# Warnings are a per-target property; the ci preset turns them into errors
# through CMAKE_COMPILE_WARNING_AS_ERROR, never through CMAKE_CXX_FLAGS.
function(qvx_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wformat=2
    -Wimplicit-fallthrough)
endfunction()

# Game code keeps its own given names and C-style interfaces; it gets the
# same checks minus the style ones its names would trip.
function(qvx_set_game_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
    -Wformat=2 -Wimplicit-fallthrough)
endfunction()
