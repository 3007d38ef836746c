"""A TCP proxy on loopback that plays a bad network between the mascot and its news server,
request by request: a delay before each request goes through, requests lost for a while (as a
lost segment costs a retransmission, then passed), connections reset as soon as a request is in,
and a blackhole that takes requests and never answers. The kernel's netem would do this per
packet; where it is not available this is the same seen from the client."""

import random
import socket
import struct
import threading
import time

MODES = ("pass", "delay", "loss", "reset", "blackhole")


class FaultProxy:
    def __init__(self, upstream_port, delay_s=2.0, loss=0.3, loss_stall_s=3.0):
        self.upstream = ("127.0.0.1", upstream_port)
        self.delay_s = delay_s
        self.loss = loss
        self.loss_stall_s = loss_stall_s
        self.mode = "pass"
        self.connections = 0
        self.requests = 0
        # Whatever the mode, the next this many answer posts are answered 503 here, as the news
        # server answers while its database is away.
        self.posts_to_refuse = 0
        self.held = []
        self.lock = threading.Lock()
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(64)
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self._accept, daemon=True).start()

    def set_mode(self, mode):
        assert mode in MODES
        with self.lock:
            self.mode = mode
            held, self.held = self.held, []
        # What the blackhole took ends when the network comes back, as a peer's reset would.
        for conn in held:
            self._reset(conn)

    def _accept(self):
        while True:
            conn, _ = self.listener.accept()
            with self.lock:
                self.connections += 1
            threading.Thread(target=self._serve, args=(conn,), daemon=True).start()

    @staticmethod
    def _reset(conn):
        try:
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            conn.close()
        except OSError:
            pass

    def _serve(self, client):
        try:
            server = socket.create_connection(self.upstream, timeout=5)
        except OSError:
            return self._reset(client)
        server.settimeout(None)
        threading.Thread(target=self._pipe, args=(server, client), daemon=True).start()
        # The client's side carries the requests: each one meets the network as it is now, so a
        # connection kept alive from before a fault meets the fault too.
        try:
            while True:
                data = client.recv(65536)
                if not data:
                    break
                with self.lock:
                    self.requests += 1
                    mode = self.mode
                    if data.startswith(b"POST") and self.posts_to_refuse > 0:
                        self.posts_to_refuse -= 1
                        mode = "refuse"
                    if mode == "blackhole":
                        self.held.append(client)
                if mode == "blackhole":
                    return  # never forwarded; reset when the network comes back
                if mode == "reset":
                    return self._reset(client)
                if mode == "refuse":
                    client.sendall(b"HTTP/1.1 503 Service Unavailable\r\nRetry-After: 5\r\n"
                                   b"Content-Length: 0\r\nConnection: close\r\n\r\n")
                    client.close()
                    server.close()
                    return
                if mode == "delay":
                    time.sleep(self.delay_s)
                elif mode == "loss" and random.random() < self.loss:
                    # A lost segment costs the sender a retransmission timeout or two.
                    time.sleep(random.uniform(1.0, self.loss_stall_s))
                server.sendall(data)
            server.shutdown(socket.SHUT_WR)
        except OSError:
            pass

    @staticmethod
    def _pipe(source, sink):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                sink.sendall(data)
            sink.shutdown(socket.SHUT_WR)
        except OSError:
            pass
        finally:
            try:
                source.close()
            except OSError:
                pass
