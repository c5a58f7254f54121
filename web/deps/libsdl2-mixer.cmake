# web-deps answers: emcc 3.1.6, libsdl2-mixer 2.6.2+dfsg-2
set(HAVE_FORK "1" CACHE INTERNAL "")
