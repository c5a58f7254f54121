# web-deps answers: emcc 3.1.6, pugixml 1.13-0.2
