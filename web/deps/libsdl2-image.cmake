# web-deps answers: emcc 3.1.6, libsdl2-image 2.6.3+dfsg-1
