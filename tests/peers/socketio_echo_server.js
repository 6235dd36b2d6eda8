// A Socket.IO 4 server for the client tests, on 127.0.0.1 only.
//   node socketio_echo_server.js [--port N] [--ping-interval MS] [--ping-timeout MS]
// Port 0 (the default) takes a free port. Once listening it prints "listening <port>" on a line of
// its own. It ends when its standard input closes, so it never outlives the test that started it.
//
// Every event a client sends comes back to that client under the same name with the same
// arguments, except:
//   "please_disconnect"  the server ends the client's session (a server-initiated disconnect);
//   "please_send_error"  the server sends the event "error" with {"message": <the argument>};
//   "count_pongs"        the server answers "pong_count" with the number of heartbeats
//                        (pongs) this client has answered so far.
const { createServer } = require("http");
const { Server } = require("socket.io");

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? Number(process.argv[i + 1]) : fallback;
}

const httpServer = createServer();
const io = new Server(httpServer, {
  transports: ["websocket"],
  pingInterval: option("--ping-interval", 25000),
  pingTimeout: option("--ping-timeout", 20000),
});

io.on("connection", (socket) => {
  let pongs = 0;
  socket.conn.on("packet", (packet) => { if (packet.type === "pong") pongs += 1; });
  socket.onAny((event, ...args) => {
    if (event === "please_disconnect") {
      socket.disconnect(true);
    } else if (event === "please_send_error") {
      socket.emit("error", { message: args[0] });
    } else if (event === "count_pongs") {
      socket.emit("pong_count", { count: pongs });
    } else {
      socket.emit(event, ...args);
    }
  });
});

httpServer.listen(option("--port", 0), "127.0.0.1", () => {
  process.stdout.write(`listening ${httpServer.address().port}\n`);
});

process.stdin.on("end", () => process.exit(0));
process.stdin.on("error", () => process.exit(0));
process.stdin.resume();
