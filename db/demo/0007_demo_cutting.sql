-- Demo plant: a second office user, so that two office clients can share the
-- feeder (one holds the feeder edit lock, the other is refused it).

INSERT INTO users (user_name, person_name, user_type, accepted, mysql_ip, mysql_user) VALUES
    ('office2', 'Oscar Office', 'CLIENT', 1, '127.0.0.1', 'kr_office');

INSERT INTO user_instances (user_name, instance) VALUES ('office2', 'demo');

INSERT INTO user_allowed_ips (user_name, ip_pattern) VALUES ('office2', '%');

INSERT INTO user_modules (user_name, instance, ord, module_name, database_name)
VALUES ('office2', 'demo', 1, 'TovikQuenlow', DATABASE());
