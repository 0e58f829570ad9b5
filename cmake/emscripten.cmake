# The WebAssembly build with emscripten (scripts/browser.sh). Every target
# throws and catches C++ exceptions, which emscripten turns into aborts
# unless both compiling and linking ask for them; long input lines need a
# heap that can grow.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# Links target as a program that node runs from the command line: the
# standard streams are node's own file descriptors, byte for byte (without
# NODERAWFS invalid UTF-8 would come through as U+FFFD), the exit status is
# main's, and the module is compiled before main starts (node 20's fetch
# cannot load a file: URL, which asynchronous compilation would try).
function(tavrix_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
                      -sWASM_ASYNC_COMPILATION=0)
endfunction()
