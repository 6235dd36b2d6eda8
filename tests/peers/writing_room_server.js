// A writing-room server for the tests of the program's writing-room client, on 127.0.0.1 only.
//   node writing_room_server.js [--port N] [--minute-ms MS] [--state FILE]
// Port 0 (the default) takes a free port. Once listening it prints "listening <port>" on a line of
// its own. It ends when its standard input closes, so it never outlives the test that started it.
//
// Socket.IO over websocket only, and GET /api/rooms?user_id=&search= answering
// {success, rooms, total, current_user_room}. Rooms, members, scores and chat are kept in the
// state file when one is given, so a server killed and started again on the same file and port
// knows its rooms, as a real one with a database does.
//
// The rules, as far as the tests need them:
//   create_room   a user in no room creates one and becomes its owner ("room_created" to the
//                 creator, "room_list_updated" to everybody);
//   join          the password must match, the room must have space and not have kicked the user
//                 ("user_joined" to the room);
//   ready         toggles a member's ready mark ("user_ready_changed");
//   start_game    only the owner, with at least two members, all others ready ("game_started",
//                 scores set to 0, and "time_update" every second in time mode);
//   type          adds the count to the member's score in a running race ("leaderboard_update",
//                 rows by score); a member reaching a character goal ends the race;
//   time mode     the race ends once goal minutes have passed (--minute-ms shortens a minute);
//   kick_user     only the owner; the member leaves and may not join again ("user_kicked");
//   leave         "leave_success" to the one who left, "user_left" to the room; an owner who leaves
//                 passes the room on, the last one to leave dissolves it ("room_deleted");
//   send_message  kept (the last 50 are history) and sent to the room as "new_message";
//   get_messages  "messages_history" with the last `limit` messages, oldest first;
//   auto_rejoin   the user's socket rejoins their room ("user_reconnected");
// and every refusal is the event "error" with a Chinese "message".
// Test hooks: GET /test/fail_next_list makes the next room list answer 500; GET /test/received
// lists the events received ({event, user_id}) since the server started; POST /test/emit with
// {"event": E, "payload": P} sends event E with payload P (none when absent) to every client, as a
// server with other rules or a broken one might.
const fs = require("fs");
const { createServer } = require("http");
const { Server } = require("socket.io");

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const minuteMs = Number(option("--minute-ms", 60000));
const stateFile = option("--state", "");
const secondMs = Math.max(1, Math.round(minuteMs / 60));

let state = { nextRoom: 1, nextMessage: 1, rooms: {} };
if (stateFile && fs.existsSync(stateFile)) state = JSON.parse(fs.readFileSync(stateFile, "utf8"));
function save() {
  if (stateFile) fs.writeFileSync(stateFile, JSON.stringify(state));
}

const received = [];
let failNextList = false;
const online = new Map(); // user id -> number of sockets that speak for it
const timers = new Map(); // room id -> interval of a time race

const now = () => Math.floor(Date.now() / 1000);

function roomOfUser(userId) {
  return Object.values(state.rooms).find((room) => room.users.some((u) => u.user_id === userId));
}

function describeRoom(room) {
  const users = room.users.map((u) => ({
    user_id: u.user_id, nickname: u.nickname, avatar: u.avatar, device_type: u.device_type,
    is_owner: u.user_id === room.owner_id ? 1 : 0, ready: u.ready ? 1 : 0, join_time: u.join_time,
    connection_status: online.get(u.user_id) ? "online" : "offline",
  }));
  const owner = room.users.find((u) => u.user_id === room.owner_id) || room.users[0];
  return {
    room_id: room.room_id, room_name: room.room_name, motivation: room.motivation, type: room.type,
    goal: room.goal, status: room.status, game_started: room.status === "running",
    max_users: room.max_users, ready_users: users.filter((u) => u.ready === 1).length,
    online_users: users.filter((u) => u.connection_status === "online").length,
    current_users: users.length,
    owner: { user_id: owner.user_id, nickname: owner.nickname, avatar: owner.avatar },
    start_time: room.start_time, users, is_public: room.is_public,
    has_password: room.password !== null, password: room.password,
  };
}

function leaderboard(room) {
  return room.users
    .map((u) => ({
      user_id: u.user_id, score: u.score || 0, nickname: u.nickname, avatar: u.avatar,
      connection_status: online.get(u.user_id) ? "online" : "offline",
      is_owner: u.user_id === room.owner_id ? 1 : 0,
    }))
    .sort((a, b) => b.score - a.score);
}

const httpServer = createServer((request, response) => {
  const url = new URL(request.url, "http://127.0.0.1");
  const answer = (status, body) => {
    response.writeHead(status, { "Content-Type": "application/json; charset=utf-8" });
    response.end(JSON.stringify(body));
  };
  if (url.pathname === "/test/fail_next_list") {
    failNextList = true;
    return answer(200, { ok: true });
  }
  if (url.pathname === "/test/received") return answer(200, received);
  if (url.pathname === "/test/emit") {
    const chunks = [];
    request.on("data", (chunk) => chunks.push(chunk));
    request.on("end", () => {
      const order = JSON.parse(Buffer.concat(chunks).toString("utf8"));
      if (order.payload === undefined) io.emit(order.event);
      else io.emit(order.event, order.payload);
      answer(200, { ok: true });
    });
    return;
  }
  if (url.pathname !== "/api/rooms") return answer(404, { success: false });
  if (failNextList) {
    failNextList = false;
    return answer(500, { success: false, message: "stand-in failure" });
  }
  const userId = url.searchParams.get("user_id") || "";
  const search = url.searchParams.get("search") || "";
  const rooms = Object.values(state.rooms)
    .filter((room) => room.is_public)
    .filter((room) => !search || room.room_name.includes(search) || room.room_id.includes(search))
    .map(describeRoom);
  const current = userId ? roomOfUser(userId) : undefined;
  answer(200, { success: true, rooms, total: rooms.length, current_user_room: current ? describeRoom(current) : null });
});

const io = new Server(httpServer, { transports: ["websocket"] });

function endRace(room, reason) {
  clearInterval(timers.get(room.room_id));
  timers.delete(room.room_id);
  room.status = "ended";
  save();
  io.to(room.room_id).emit("leaderboard_update", { leaderboard: leaderboard(room) });
  io.to(room.room_id).emit("game_ended", { reason });
}

function removeMember(room, userId) {
  room.users = room.users.filter((u) => u.user_id !== userId);
  if (room.users.length === 0) {
    clearInterval(timers.get(room.room_id));
    timers.delete(room.room_id);
    delete state.rooms[room.room_id];
    io.to(room.room_id).emit("room_deleted", { room_id: room.room_id });
    return;
  }
  if (room.owner_id === userId) {
    room.owner_id = room.users[0].user_id;
    io.to(room.room_id).emit("owner_changed", { room_id: room.room_id, owner_id: room.owner_id });
  }
}

function leaveSocketRoom(userId, roomId) {
  for (const [, socket] of io.sockets.sockets) if (socket.data.userId === userId) socket.leave(roomId);
}

io.on("connection", (socket) => {
  const refuse = (message) => socket.emit("error", { message });
  const speakFor = (userId) => {
    if (!userId || socket.data.userId === userId) return;
    socket.data.userId = userId;
    online.set(userId, (online.get(userId) || 0) + 1);
  };
  socket.on("disconnect", () => {
    const userId = socket.data.userId;
    if (!userId) return;
    online.set(userId, online.get(userId) - 1);
    const room = roomOfUser(userId);
    if (room) io.to(room.room_id).emit("user_status_changed", { user_id: userId, status: "offline" });
  });

  socket.onAny((event, payload) => {
    const p = payload && typeof payload === "object" ? payload : {};
    received.push({ event, user_id: p.user_id === undefined ? null : p.user_id });
    speakFor(p.user_id);
    const room = p.room_id !== undefined ? state.rooms[p.room_id] : undefined;
    const member = room && room.users.find((u) => u.user_id === p.user_id);
    switch (event) {
      case "create_room": {
        if (roomOfUser(p.user_id)) return refuse("你已在其他房间中");
        const roomId = String(100000 + state.nextRoom++);
        state.rooms[roomId] = {
          room_id: roomId, room_name: p.room_name, motivation: p.motivation, type: p.type, goal: p.goal,
          max_users: p.max_users, is_public: p.is_public !== false, password: p.password ?? null,
          status: "waiting", start_time: 0, owner_id: p.user_id, kicked: [], messages: [],
          users: [{ user_id: p.user_id, nickname: p.nickname, avatar: p.avatar, device_type: p.device_type,
                    ready: false, join_time: now(), score: 0 }],
        };
        save();
        socket.join(roomId);
        socket.emit("room_created", { room_id: roomId });
        io.emit("room_list_updated", {});
        return;
      }
      case "join": {
        if (!room) return refuse("房间不存在");
        if (member) { socket.join(room.room_id); return io.to(room.room_id).emit("user_joined", { user_id: p.user_id }); }
        if (roomOfUser(p.user_id)) return refuse("你已在其他房间中");
        if (room.kicked.includes(p.user_id)) return refuse("你已被移出该房间，不能再加入");
        if (room.password !== null && p.password !== room.password) return refuse("房间密码错误");
        if (room.users.length >= room.max_users) return refuse("房间已满");
        room.users.push({ user_id: p.user_id, nickname: p.nickname, avatar: p.avatar, device_type: p.device_type,
                          ready: false, join_time: now(), score: 0 });
        save();
        socket.join(room.room_id);
        io.to(room.room_id).emit("user_joined", { user_id: p.user_id });
        io.emit("room_list_updated", {});
        return;
      }
      case "ready": {
        if (!member) return refuse("你不在该房间中");
        if (room.status === "running") return refuse("拼字进行中");
        member.ready = !member.ready;
        save();
        return io.to(room.room_id).emit("user_ready_changed", { user_id: p.user_id, ready: member.ready ? 1 : 0 });
      }
      case "start_game": {
        if (!member) return refuse("你不在该房间中");
        if (room.owner_id !== p.user_id) return refuse("只有房主可以开始拼字");
        if (room.status === "running") return refuse("拼字已经开始了");
        if (room.users.length < 2) return refuse("至少两人才能开始拼字");
        if (room.users.some((u) => u.user_id !== room.owner_id && !u.ready)) return refuse("还有成员没有准备");
        room.status = "running";
        room.start_time = now();
        for (const u of room.users) { u.score = 0; u.ready = false; }
        save();
        io.to(room.room_id).emit("game_started", { room_id: room.room_id });
        if (room.type === "time") {
          let elapsed = 0;
          timers.set(room.room_id, setInterval(() => {
            elapsed += 1;
            io.to(room.room_id).emit("time_update", { elapsed_time: elapsed });
            if (room.goal > 0 && elapsed >= room.goal * 60) endRace(room, "时间到，本轮拼字结束");
          }, secondMs));
        }
        return;
      }
      case "type": {
        if (!member || room.status !== "running" || typeof p.count !== "number") return;
        member.score = Math.max(0, (member.score || 0) + p.count);
        save();
        io.to(room.room_id).emit("leaderboard_update", { leaderboard: leaderboard(room) });
        if (room.type !== "time" && room.goal > 0 && member.score >= room.goal)
          endRace(room, `${member.nickname} 率先达成目标`);
        return;
      }
      case "kick_user": {
        if (!member) return refuse("你不在该房间中");
        if (room.owner_id !== p.user_id) return refuse("只有房主可以踢人");
        if (!room.users.some((u) => u.user_id === p.target_user_id)) return refuse("该成员不在房间中");
        room.kicked.push(p.target_user_id);
        io.to(room.room_id).emit("user_kicked", { user_id: p.target_user_id });
        leaveSocketRoom(p.target_user_id, room.room_id);
        removeMember(room, p.target_user_id);
        save();
        io.emit("room_list_updated", {});
        return;
      }
      case "leave": {
        if (!member) return refuse("你不在该房间中");
        removeMember(room, p.user_id);
        leaveSocketRoom(p.user_id, room.room_id);
        save();
        socket.emit("leave_success", { room_id: room.room_id });
        io.to(room.room_id).emit("user_left", { user_id: p.user_id });
        io.emit("room_list_updated", {});
        return;
      }
      case "send_message": {
        if (!member) return refuse("你不在该房间中");
        const message = {
          message_id: String(state.nextMessage++), user_id: p.user_id, nickname: p.nickname, avatar: p.avatar,
          message: p.message, timestamp: now(), type: "text",
        };
        room.messages.push(message);
        room.messages = room.messages.slice(-50);
        save();
        return io.to(room.room_id).emit("new_message", message);
      }
      case "get_messages": {
        if (!member) return refuse("你不在该房间中");
        const limit = typeof p.limit === "number" ? p.limit : 50;
        return socket.emit("messages_history", { messages: room.messages.slice(-limit) });
      }
      case "auto_rejoin": {
        const own = roomOfUser(p.user_id);
        if (!own) return;
        socket.join(own.room_id);
        return io.to(own.room_id).emit("user_reconnected", { user_id: p.user_id });
      }
      default:
        return;
    }
  });
});

httpServer.listen(Number(option("--port", 0)), "127.0.0.1", () => {
  process.stdout.write(`listening ${httpServer.address().port}\n`);
});

process.stdin.on("end", () => process.exit(0));
process.stdin.on("error", () => process.exit(0));
process.stdin.resume();
